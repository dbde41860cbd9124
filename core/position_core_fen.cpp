/*
 * Reads and writes FEN and EPD text for PositionCore. Castling rights are 16 bits, one per rook
 * file: the low byte for White, the high byte for Black. Reading empties the position first and
 * then rebuilds the board, the single ply record, the key, the first repetition key and the
 * material. Flipping colours and mirroring files transform the board and the current record, then
 * write the position out and read it back, so the history restarts and the rights and the en
 * passant square are checked again.
 */
#include "core/position_core.h"

#include "core/chess960_start.h"

#include <array>
#include <cctype>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace {

// Piece codes as piece_at returns them, in the order of Piece's name table.
constexpr int white_pawn_code = 1;
constexpr int white_rook_code = 4;
constexpr int black_pawn_code = 9;
constexpr int black_rook_code = 12;

// Whether a clock word reads as a 32-bit integer the way std::stoi would.
bool reads_as_int(const std::string& word)
{
    std::size_t i = 0;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) {
        ++i;
    }
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        ++i;
    }
    // Needs a digit after an optional blank run and sign: "-" and "x5" fail, while "12x" passes
    // because std::stoi stops at the x.
    if (i >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i]))) {
        return false;
    }
    try {
        (void)std::stoi(word);
    } catch (const std::out_of_range&) {
        // A digit run beyond the int range, such as "99999999999", counts as unreadable.
        return false;
    }
    return true;
}

int count_of(const std::string& text, char letter)
{
    int count = 0;
    for (char c : text) {
        count += c == letter ? 1 : 0;
    }
    return count;
}

}

void PositionCore::fen(const std::string& text)
{
    // Emptied first, so any throw below leaves the empty position.
    clear();
    // The clocks default to "0" and "1" when EPD text omits them; a missing first four word stays
    // empty and is rejected below.
    std::array<std::string, 6> words = {"", "", "", "", "0", "1"};
    std::istringstream stream(text);
    // Reads at most six blank-separated words; EPD operations after them are ignored.
    for (std::string& word : words) {
        std::string read;
        if (!(stream >> read)) {
            break;
        }
        word = read;
    }
    std::string& placement = words[0];
    const std::string& side_word = words[1];
    std::string& castling_word = words[2];
    std::string& en_passant_word = words[3];
    std::string& halfmove_word = words[4];
    std::string& move_number_word = words[5];

    if (count_of(placement, 'K') != 1 || count_of(placement, 'k') != 1) {
        throw std::logic_error("ChessPosition::fen(" + text + ")   error number of kings");
    }
    if (castling_word.empty()) {
        throw std::logic_error("ChessPosition::fen(string)   error castle field");
    }
    if (en_passant_word.empty()) {
        throw std::logic_error("ChessPosition::fen(string)   error EP field");
    }
    if (side_word != "w" && side_word != "b") {
        throw std::logic_error("ChessPosition::fen(string)   the side to move is \"" + side_word +
                               "\", which is neither w (White) nor b (Black)");
    }
    // The defaults are assigned through temporaries: assigning the literals
    // directly trips a false -Wrestrict report of GCC 12's optimiser.
    if (!reads_as_int(halfmove_word)) {
        halfmove_word = std::string(1, '0');
    }
    if (!reads_as_int(move_number_word)) {
        move_number_word = std::string(1, '1');
    }

    m_board.fen(text);

    // Safe to convert because reads_as_int passed; a clock outside 0..65535, such as "-5" or
    // "70000", becomes 0.
    const int halfmove = std::stoi(halfmove_word);
    PlyRecord& record = current();
    // Starts from a default record, so fields of the cleared position cannot leak into the one
    // read.
    record = PlyRecord();
    record.castling_flags = castling_flags_from_text(castling_word);
    record.halfmove_clock = halfmove >= 0 && halfmove <= std::numeric_limits<std::uint16_t>::max()
        ? static_cast<std::uint16_t>(halfmove)
        : 0;
    record.en_passant = en_passant_from_text(en_passant_word);
    m_move_number = static_cast<std::uint16_t>(std::stoi(move_number_word));
    update_check_info();
    m_hash.recompute(m_board);
    // Begins the new repetition history with the key of the position just read.
    push_key_raw(m_repetition_keys, hash_key());
    compute_material();
    // The text as this position writes it, not as it was given: the rights
    // and the square that the reader dropped are no part of the game, and
    // every engine told the start must be told the position played.
    m_start_fen = fen();
}

// File letters set their bit directly. K, Q, k and q look for the outermost own rook, scanning
// from the corner towards the centre. With a rook on a8, 'q' finds square 56, file 0, and sets bit
// 8 (0x0100), the bit that fen() writes back as 'q'. Other characters, such as '-', are ignored.
std::uint16_t PositionCore::castling_flags_from_text(const std::string& word) const
{
    const auto find_rook = [this](int first, int step, std::uint32_t rook) {
        // Six squares from each corner: h to c on the king's side, a to f on the queen's side.
        for (int square = first, n = 0; n < 6; square += step, ++n) {
            if (m_board.piece_at(Square(square)) == rook) {
                return 1u << (square % 8);
            }
        }
        return 0u;
    };
    std::uint32_t flags = 0;
    for (char c : word) {
        if (c >= 'A' && c <= 'H') {
            flags |= 1u << (c - 'A');
        } else if (c >= 'a' && c <= 'h') {
            flags |= 1u << (8 + c - 'a');
        } else if (c == 'K') {
            flags |= find_rook(7, -1, white_rook_code);
        } else if (c == 'Q') {
            flags |= find_rook(0, 1, white_rook_code);
        } else if (c == 'k') {
            flags |= find_rook(63, -1, black_rook_code) << 8;
        } else if (c == 'q') {
            flags |= find_rook(56, 1, black_rook_code) << 8;
        }
    }
    return backed_castling_flags(static_cast<std::uint16_t>(flags));
}

// Checks each colour's byte separately. With no single king on its home rank, that colour loses
// all its rights. Otherwise each file without an own rook on the home rank loses its bit. For
// example, white 0x81 with a rook only on h1 becomes 0x80.
std::uint16_t PositionCore::backed_castling_flags(std::uint16_t flags) const
{
    // A right needs its king on the back rank and its rook on the named file:
    // castling without them would make pieces appear or vanish.
    const auto backed = [this](std::uint32_t rights, int back_rank, const Bitboard& king, std::uint32_t rook) {
        // back_rank is 0 or 56, so back_rank / 8 gives rank index 0 or 7.
        if (!king.is_single() || king.first_square().rank() != back_rank / 8) {
            return 0u;
        }
        for (int file = 0; file < 8; ++file) {
            if (m_board.piece_at(Square(back_rank + file)) != rook) {
                rights &= ~(1u << file);
            }
        }
        return rights;
    };
    const std::uint32_t white = backed(flags & 0xFFu, 0, m_board.white_king(), white_rook_code);
    const std::uint32_t black = backed(flags >> 8, 56, m_board.black_king(), black_rook_code);
    return static_cast<std::uint16_t>(white | (black << 8));
}

Square PositionCore::en_passant_from_text(const std::string& word) const
{
    if (word.empty() || word[0] < 'a' || word[0] > 'h') {
        return Square();
    }
    const int file = word[0] - 'a';
    const bool white_to_move = m_board.side_to_move() == 1;
    // A second character of '3' means rank index 2 (third rank); any other character means index 5
    // (sixth rank).
    const int rank = word.size() > 1 && word[1] == '3' ? 2 : 5;
    // The square must lie behind a pawn that has just advanced two squares, with
    // both squares it passed empty and a pawn of the side to move beside it;
    // anything else would let a phantom capture corrupt the board.
    if (rank != (white_to_move ? 5 : 2)) {
        return Square();
    }
    // For "e6" with White to move: square 44. The black pawn must stand on 36 (e5), while 44 and
    // 52 (e7) are empty. A white pawn must stand on 35 (d5) or 37 (f5).
    const int square = 8 * rank + file;
    const int pushed = white_to_move ? square - 8 : square + 8;
    const int origin = white_to_move ? square + 8 : square - 8;
    const std::uint32_t pushed_pawn = white_to_move ? black_pawn_code : white_pawn_code;
    const std::uint32_t capturer = white_to_move ? white_pawn_code : black_pawn_code;
    if (m_board.piece_at(Square(square)) != 0 || m_board.piece_at(Square(origin)) != 0
        || m_board.piece_at(Square(pushed)) != pushed_pawn) {
        return Square();
    }
    // The file tests keep pushed - 1 and pushed + 1 from wrapping onto the neighbouring rank.
    const bool left = file > 0 && m_board.piece_at(Square(pushed - 1)) == capturer;
    const bool right = file < 7 && m_board.piece_at(Square(pushed + 1)) == capturer;
    return left || right ? Square(square) : Square();
}

std::string PositionCore::fen() const
{
    std::string text;
    // Walks ranks 8 down to 1 and files a to h, writing each run of empty squares as one digit.
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const std::uint32_t code = m_board.piece_at(Square(8 * rank + file));
            if (code == 0) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                text += static_cast<char>('0' + empty);
                empty = 0;
            }
            text += piece_letters[code];
        }
        if (empty > 0) {
            text += static_cast<char>('0' + empty);
        }
        if (rank > 0) {
            text += '/';
        }
    }
    text += m_board.side_to_move() == 1 ? " w " : " b ";
    const std::uint16_t flags = castling_flags();
    if (flags == 0) {
        text += '-';
    } else if (m_chess960 == 0 &&
               !castling_beyond_standard(flags, m_board.white_king().first_square(),
                                         m_board.black_king().first_square())) {
        if (flags & 0x0080) text += 'K';
        if (flags & 0x0001) text += 'Q';
        if (flags & 0x8000) text += 'k';
        if (flags & 0x0100) text += 'q';
    } else {
        // Each side's letters in the order of "KQkq": the rook on the king's
        // side (the higher file) first, as readers of these fields expect.
        for (int file = 7; file >= 0; --file) {
            if (flags & (1u << file)) {
                text += static_cast<char>('A' + file);
            }
        }
        for (int file = 7; file >= 0; --file) {
            if (flags & (1u << (8 + file))) {
                text += static_cast<char>('a' + file);
            }
        }
    }
    const Square en_passant = en_passant_square();
    text += ' ';
    // Square value 64 stands for no en passant square.
    text += en_passant.value() == 64 ? "-" : en_passant.name();
    text += ' ';
    text += std::to_string(halfmove_clock());
    text += ' ';
    text += std::to_string(m_move_number);
    return text;
}

std::string PositionCore::epd() const
{
    std::istringstream stream(fen());
    std::string text;
    std::string word;
    // Takes the first four words of fen(); the clocks are dropped.
    for (int i = 0; i < 4 && stream >> word; ++i) {
        text += (i == 0 ? "" : " ") + word;
    }
    return text;
}

std::string PositionCore::moves_text(bool king_takes_rook) const
{
    std::string text;
    for (const Move& move : move_history()) {
        if (!text.empty()) {
            text += ' ';
        }
        text += move.to_string(king_takes_rook);
    }
    return text;
}

std::string PositionCore::print() const
{
    std::ostringstream text;
    text << m_board.print() << "\n";
    text << "total moves: " << m_move_number << "\n";
    text << "hash: " << std::hex << hash_key() << std::dec << "\n";
    text << "pinned pieces: " << pinned_pieces().to_string() << "\n";
    text << "discovering pieces: " << discovering_pieces().to_string() << "\n";
    return text.str();
}

void PositionCore::set_start_position_core()
{
    fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// The text is taken before fen(text) clears the position. Reading it back leaves one ply record
// and rebuilds the keys and material. It also drops rights and an en passant square that the
// transformed board no longer backs.
void PositionCore::read_back_own_fen()
{
    const std::string text = fen();
    fen(text);
}

void PositionCore::flip_colours_core()
{
    m_board.flip_colours();
    PlyRecord& record = current();
    // Swaps the two bytes, so White's rights become Black's: 0x0081 becomes 0x8100.
    record.castling_flags = static_cast<std::uint16_t>((record.castling_flags >> 8) | (record.castling_flags << 8));
    if (record.en_passant.value() < 64) {
        // For example, e3 becomes e6, the square behind the same pawn seen from the other side.
        record.en_passant = record.en_passant.flip_rank();
    }
    read_back_own_fen();
}

void PositionCore::mirror_files_core()
{
    m_board.mirror_files();
    PlyRecord& record = current();
    std::uint16_t mirrored = 0;
    for (int bit = 0; bit < 16; ++bit) {
        if (record.castling_flags & (1u << bit)) {
            // bit & 8 keeps the colour byte, and 7 - (bit & 7) turns file f into 7 - f. So bit 7
            // (White h) becomes bit 0, and bit 8 (Black a) becomes bit 15.
            mirrored |= static_cast<std::uint16_t>(1u << ((bit & 8) + 7 - (bit & 7)));
        }
    }
    record.castling_flags = mirrored;
    if (record.en_passant.value() < 64) {
        record.en_passant = record.en_passant.mirror_file();
    }
    read_back_own_fen();
}
