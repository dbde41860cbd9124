/*
 * Builds the bishop and rook magic tables once per process through shared. First each square gets
 * its relevant-occupancy mask. Then the rays are walked for every subset of that mask, and the
 * attacks are stored at the slot chosen by the record's multiply and shift; a record that sends
 * two different sets to one slot is refused. Each full table is then compressed into a sorted list
 * of distinct sets plus a byte index per slot. The SliderSquare entries are pointed at those
 * vectors last.
 */
#include "core/magic_moves.h"

#include <algorithm>
#include <stdexcept>

#include "core/bitboard_masks.h"
#include "core/bitboard_steps.h"

namespace {

constexpr const char* bishop_error = "MagicMoves error(1) in constructor";
constexpr const char* rook_error = "MagicMoves error(2) in constructor";

// Grows a set six times by one guarded step: the rays of a mask before their edge cut.
template <typename Step>
Bitboard grow_six(const Bitboard& start, Step step)
{
    Bitboard t = start;
    // Six steps are enough, because the only square seven steps away along a ray lies on the
    // board's edge, which every mask drops anyway.
    for (int i = 0; i < 6; ++i)
        t |= step(t);
    return t;
}

// Walks each direction from the square, adding squares up to and including the first occupied one.
template <typename... Steps>
Bitboard walk_rays(const Square& square, const Bitboard& occupancy, Steps... steps)
{
    Bitboard attacks;
    auto walk = [&](auto step) {
        // Seven steps reach the far edge from any square. The occupied square itself is added
        // before the ray stops, so a piece that blocks the ray counts as attacked.
        Bitboard t = square.bit();
        for (int i = 0; i < 7; ++i) {
            t = step(t);
            attacks |= t;
            if (t & occupancy)
                break;
        }
    };
    (walk(steps), ...);
    return attacks;
}


}

MagicMoves::MagicMoves()
{
    init_rook_masks();
    init_bishop_masks();
    // The records are copied in before the tables are built, because build_table reads them.
    m_bishop_records = bishop_magic_records;
    m_rook_records = rook_magic_records;

    compress(build_bishop_table(), m_bishop_index_tables, m_bishop_attack_lists, bishop_error);
    compress(build_rook_table(), m_rook_index_tables, m_rook_attack_lists, rook_error);

    for (int s = 0; s < 64; ++s) {
        // The pointers are taken only after compress has given the vectors their final size; any
        // later resize of those vectors would leave these pointers dangling.
        m_bishop[s] = {m_bishop_masks[s], m_bishop_records[s].magic, m_bishop_records[s].shift % 64,
                       m_bishop_index_tables[s].data(), m_bishop_attack_lists[s].data()};
        m_rook[s] = {m_rook_masks[s], m_rook_records[s].magic, m_rook_records[s].shift % 64,
                     m_rook_index_tables[s].data(), m_rook_attack_lists[s].data()};
    }
}

const MagicMoves& MagicMoves::shared()
{
    static const MagicMoves tables;
    return tables;
}

void MagicMoves::init_rook_masks()
{
    for (int s = 0; s < 64; ++s) {
        const Bitboard own = Square(s).bit();
        // Edges are cut per direction: vertical rays lose ranks 1 and 8 and horizontal rays lose
        // files a and h, so a rook on a1 keeps a2..a7 and b1..g1, twelve squares. Whether a ray's
        // last square is occupied never changes the attacks, because the walk adds it either way.
        const Bitboard vertical = (grow_six(own, step_north) | grow_six(own, step_south)) & ~mask_ranks_1_8;
        const Bitboard horizontal = (grow_six(own, step_east) | grow_six(own, step_west)) & ~mask_files_a_h;
        // The square itself must be removed separately, since an inner square survives both edge
        // cuts.
        m_rook_masks[s] = (vertical | horizontal) & ~own;
    }
}

void MagicMoves::init_bishop_masks()
{
    for (int s = 0; s < 64; ++s) {
        const Bitboard own = Square(s).bit();
        const Bitboard diagonals = grow_six(own, step_north_west) | grow_six(own, step_north_east)
                                   | grow_six(own, step_south_west) | grow_six(own, step_south_east);
        // Every diagonal ray ends on the rim, so one rim mask cuts all four directions.
        m_bishop_masks[s] = diagonals & ~mask_rim & ~own;
    }
}

Bitboard MagicMoves::slow_rook_attacks(const Square& square, const Bitboard& occupancy)
{
    return walk_rays(square, occupancy, step_north, step_east, step_west, step_south);
}

Bitboard MagicMoves::slow_bishop_attacks(const Square& square, const Bitboard& occupancy)
{
    return walk_rays(square, occupancy, step_north_west, step_north_east, step_south_west, step_south_east);
}

std::vector<Bitboard> MagicMoves::occupancy_subsets(const Bitboard& mask)
{
    const std::vector<Square> squares = mask.squares();
    // There is one subset per bit pattern, so a rook on a1 with its twelve mask squares gives 4096
    // subsets.
    const std::size_t count = std::size_t{1} << squares.size();
    std::vector<Bitboard> subsets(count);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < squares.size(); ++j)
            if (i & (std::size_t{1} << j))
                subsets[i].set(squares[j]);
    return subsets;
}

MagicMoves::FullTables MagicMoves::build_bishop_table() const
{
    return build_table(m_bishop_masks, m_bishop_records, slow_bishop_attacks, bishop_error);
}

MagicMoves::FullTables MagicMoves::build_rook_table() const
{
    return build_table(m_rook_masks, m_rook_records, slow_rook_attacks, rook_error);
}

MagicMoves::FullTables MagicMoves::build_table(const std::array<Bitboard, 64>& masks,
                                               const std::array<MagicRecord, 64>& records,
                                               AttackFunction slow_attacks, const char* error)
{
    FullTables full;
    for (int s = 0; s < 64; ++s) {
        const std::uint32_t shift = records[s].shift % 64;
        // A shift of 52 gives 2^12 = 4096 slots. The unsigned product wraps modulo 2^64, and
        // shifting right by shift leaves 64 - shift bits, so every index falls inside the table.
        full[s].assign(std::size_t{1} << (64 - shift), Bitboard());
        // Slots that no subset reaches keep an empty Bitboard, and compress still lists that set.
        std::vector<bool> reached(full[s].size(), false);
        for (const Bitboard& subset : occupancy_subsets(masks[s])) {
            const std::size_t index = (subset.value() * records[s].magic) >> shift;
            const Bitboard attacks = slow_attacks(Square(s), subset);
            // Two occupancies may share an index only when they have the same attacks.
            if (reached[index] && full[s][index] != attacks)
                throw std::logic_error(error);
            reached[index] = true;
            full[s][index] = attacks;
        }
    }
    return full;
}

void MagicMoves::compress(const FullTables& full, std::array<std::vector<std::uint8_t>, 64>& index_tables,
                          std::array<std::vector<Bitboard>, 64>& attack_lists, const char* error)
{
    for (int s = 0; s < 64; ++s) {
        std::vector<Bitboard>& list = attack_lists[s];
        list = full[s];
        // Sorting and then dropping duplicates leaves the distinct sets in ascending order, which
        // lower_bound below needs in order to find each set.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        // The index entries are bytes.
        if (list.size() > 256)
            throw std::logic_error(error);
        list.shrink_to_fit();

        index_tables[s].clear();
        index_tables[s].reserve(full[s].size());
        for (const Bitboard& attacks : full[s]) {
            // Every slot's set is in the list, so lower_bound returns its exact place, which the
            // check above keeps below 256.
            const auto position = std::lower_bound(list.begin(), list.end(), attacks) - list.begin();
            index_tables[s].push_back(static_cast<std::uint8_t>(position));
        }
    }
}

int MagicMoves::table_bytes() const
{
    std::size_t bytes = 0;
    for (int s = 0; s < 64; ++s) {
        bytes += m_bishop_index_tables[s].size() + m_rook_index_tables[s].size();
        bytes += sizeof(Bitboard) * (m_bishop_attack_lists[s].size() + m_rook_attack_lists[s].size());
    }
    return static_cast<int>(bytes);
}

bool MagicMoves::selftest_ok() const
{
    // The lookup checks run only when both sets of lists hold no duplicates.
    return attack_lists_unique(m_bishop_attack_lists) && attack_lists_unique(m_rook_attack_lists)
           && lookups_match(m_bishop, slow_bishop_attacks) && lookups_match(m_rook, slow_rook_attacks);
}

bool MagicMoves::attack_lists_unique(const std::array<std::vector<Bitboard>, 64>& lists)
{
    for (int s = 0; s < 64; ++s) {
        const std::vector<Bitboard>& list = lists[s];
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (list[i] == list[j]) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool MagicMoves::lookups_match(const std::array<SliderSquare, 64>& sliders, AttackFunction slow_attacks)
{
    for (int s = 0; s < 64; ++s) {
        // Subsets of the mask cover every occupancy the lookup can tell apart, because lookup
        // masks the occupancy itself.
        for (const Bitboard& subset : occupancy_subsets(sliders[s].mask)) {
            if (sliders[s].lookup(subset) != slow_attacks(Square(s), subset)) {
                return false;
            }
        }
    }
    return true;
}
