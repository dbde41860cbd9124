/*
 * Builds a game's tree of moves and variations from PGN tokens as a flat list of entries, each
 * pointing at its parent by index, and writes the list back as movetext. load walks the tokens
 * with a stack of Line records, one per open variation. It adds move entries through add_move and
 * bracket entries through add_bracket, and folds away any move number that no move followed. When
 * the tokens end or a result arrives, link_and_number rebuilds every child list from the parent
 * ids and renumbers the moves; pgn and dump only read the finished list.
 */
#include "game/move_section.h"

#include "game/move_number.h"
#include "game/movetext_wrap.h"

#include <charconv>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace {

// Where reading stands inside one line of play: the id the line branches from,
// the last entry read on it and, while a move number waits for its move, the
// last entry before that number.
struct Line {
    std::int32_t parent;
    std::int32_t prev;
    std::int32_t before_number;
};

// A second comment on one entry joins the first: nothing written is lost.
void append_comment(MoveSectionEntry& entry, const std::string& text)
{
    std::string& comment = entry.comment();
    // When either side is empty no blank is added, so joining "" and "good" gives "good", not "
    // good".
    if (!comment.empty() && !text.empty())
        comment += ' ';
    comment += text;
}

std::string shortened_comment(const std::string& comment)
{
    // A 25-byte comment comes out as its first 10 bytes, " ... " and its last 10, which is 25
    // bytes again; only from 26 bytes up does it get shorter.
    if (comment.size() <= 20)
        return comment;
    return comment.substr(0, 10) + " ... " + comment.substr(comment.size() - 10);
}

}

MoveSection::MoveSection()
{
    clear();
}

void MoveSection::clear()
{
    // The start colour and number are reset too, so set_start_colour and set_start_number hold
    // only when called after clear.
    m_entries.clear();
    MoveSectionEntry start;
    start.set_type(MoveSectionEntryType::start_game);
    start.set_colour(colour_none);
    m_entries.push_back(start);
    m_start_colour = colour_white;
    m_start_number = 1;
}

// The number of a move-number token; a number beyond 32 bits is refused with
// the place where it stands.
std::int32_t MoveSection::move_number_of(const std::string& digits) const
{
    std::int32_t number = 0;
    // from_chars refuses a value beyond 32 bits, and the end check refuses a token that is not
    // read as a number to its last byte; both reach the error below.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size())
        return number;
    const MoveSectionEntry* last_move = nullptr;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend() && !last_move; ++entry)
        if (entry->type() == MoveSectionEntryType::move)
            last_move = &*entry;
    // The place names the latest move entry in list order, which may stand inside a variation, for
    // example "after 12...Nf6".
    std::string place = "before the first move";
    if (last_move)
        place = "after " + std::to_string(last_move->number()) + (last_move->colour() == colour_white ? "." : "...") +
                last_move->san();
    const std::string shown = digits.size() > 24 ? digits.substr(0, 24) + "..." : digits;
    throw std::logic_error("MoveSection::load   move number " + shown + " too large, " + place);
}

std::int32_t MoveSection::colour_below(std::int32_t parent) const
{
    if (parent == 0)
        return m_start_colour;
    return m_entries[static_cast<std::size_t>(parent)].colour() == colour_white ? colour_black : colour_white;
}

// Appends a move entry after prev and returns its id. A move right after "("
// is an alternative to prev, so it hangs from prev's parent.
std::int32_t MoveSection::add_move(std::int32_t prev)
{
    const MoveSectionEntry& last = m_entries.back();
    std::int32_t parent = prev;
    // Trace "1. e4 (1. d4)": the "1." after "(" calls add_move(1) while the list ends in the
    // bracket, so d4 gets e4's parent 0 and e4's colour, white, rather than the reply colour.
    if (last.type() == MoveSectionEntryType::start_game || prev < 0)
        parent = 0;
    else if (last.type() == MoveSectionEntryType::variation_start)
        parent = m_entries[static_cast<std::size_t>(prev)].pid();
    MoveSectionEntry entry;
    // Ids equal list positions and a parent is always an earlier entry, which the single forward
    // numbering pass in link_and_number depends on.
    entry.set_id(static_cast<std::int32_t>(m_entries.size()));
    entry.set_pid(parent);
    entry.set_colour(colour_below(parent));
    m_entries.push_back(entry);
    return entry.id();
}

// A move number's entry that no move has followed is no move: it goes, and
// what was written after the number lands where it would have without it,
// on the entry before.
void MoveSection::drop_unmoved_number(std::int32_t& prev, std::int32_t before_number)
{
    const MoveSectionEntry& waiting = m_entries.back();
    if (m_entries.size() < 2 || waiting.type() != MoveSectionEntryType::move || !waiting.san().empty())
        return;
    // The comment and glyph go to the entry just before in the list, which can be a bracket, while
    // prev goes back to the move that the number followed.
    MoveSectionEntry& before = m_entries[m_entries.size() - 2];
    if (!waiting.nag().empty())
        before.set_nag(waiting.nag());
    append_comment(before, waiting.comment());
    m_entries.pop_back();
    prev = before_number;
}

void MoveSection::add_bracket(MoveSectionEntryType type, std::int32_t parent)
{
    MoveSectionEntry bracket;
    bracket.set_type(type);
    bracket.set_id(static_cast<std::int32_t>(m_entries.size()));
    bracket.set_pid(parent);
    bracket.set_colour(colour_none);
    m_entries.push_back(bracket);
}

void MoveSection::load(const std::vector<PgnToken>& tokens, std::size_t& index, std::int32_t parent)
{
    // Variations are read with an explicit stack so that deep nesting in a
    // damaged file cannot exhaust the call stack.
    if (parent >= static_cast<std::int32_t>(m_entries.size()))
        parent = -1;
    std::vector<Line> lines{{parent, parent, parent}};
    // On a result token load returns with index still on that token; otherwise index ends at
    // tokens.size().
    for (; index < tokens.size(); ++index) {
        const PgnToken& token = tokens[index];
        Line& line = lines.back();
        switch (token.type) {
        case PgnTokenType::move_number: {
            // The number is parsed before anything changes, so a number that is too large throws
            // with the list untouched; two numbers in a row drop the first before the second is
            // added.
            const std::int32_t number = move_number_of(token.text);
            drop_unmoved_number(line.prev, line.before_number);
            line.before_number = line.prev;
            line.prev = add_move(line.prev);
            m_entries.back().set_number(number);
            break;
        }
        case PgnTokenType::san_move: {
            MoveSectionEntry& last = m_entries.back();
            // A pending move-number entry takes the SAN; a bare SAN such as "e5" after "1. e4"
            // makes an entry of its own.
            if (last.type() == MoveSectionEntryType::move && last.san().empty()) {
                last.set_san(token.text);
                break;
            }
            const bool after_start = last.type() == MoveSectionEntryType::start_game;
            // This number is kept only for a white move under entry 0; link_and_number replaces it
            // for every other move.
            const std::int32_t number =
                after_start || line.prev < 0 ? m_start_number : m_entries[static_cast<std::size_t>(line.prev)].number();
            line.prev = add_move(line.prev);
            m_entries.back().set_san(token.text);
            m_entries.back().set_number(number);
            break;
        }
        case PgnTokenType::nag:
            // A later glyph on the same entry replaces the earlier one, unlike comments, which are
            // joined.
            m_entries.back().set_nag(token.text);
            break;
        case PgnTokenType::comment_text:
            // Text before the first move lands on entry 0, which pgn() writes in braces on a line
            // of its own.
            append_comment(m_entries.back(), token.text);
            break;
        case PgnTokenType::variation_open: {
            drop_unmoved_number(line.prev, line.before_number);
            // Only the start entry is left, so the "(" came before any move and there is nothing
            // for it to branch from.
            if (m_entries.size() == 1)
                throw std::logic_error("MoveSection::load invalid subvariation");
            add_bracket(MoveSectionEntryType::variation_start, line.prev);
            // The inner line starts from the move it branches from; add_move turns a move right
            // after the bracket into a sibling of that move.
            lines.push_back({line.prev, line.prev, line.prev});
            break;
        }
        case PgnTokenType::variation_close: {
            // A ")" that closes no variation is a stray bracket: passing over it
            // keeps the moves read before and after it.
            if (lines.size() == 1)
                break;
            drop_unmoved_number(line.prev, line.before_number);
            // The closing bracket hangs from the same move as its opening bracket, because
            // line.parent is the prev that this Line was pushed with.
            add_bracket(MoveSectionEntryType::variation_end, line.parent);
            lines.pop_back();
            break;
        }
        case PgnTokenType::result: {
            drop_unmoved_number(line.prev, line.before_number);
            const bool no_move = m_entries.back().type() == MoveSectionEntryType::start_game;
            // "*" after moves adds nothing; any other result, or "*" with no move at all, makes an
            // entry that carries the result text.
            if (no_move || token.text != "*") {
                MoveSectionEntry end;
                end.set_id(static_cast<std::int32_t>(m_entries.size()));
                // The result ends the game, wherever it stands: it follows the
                // last move of the main line.
                const std::int32_t last_main_move = lines.front().prev;
                end.set_pid(no_move || last_main_move < 0 ? 0 : last_main_move);
                end.set_colour(colour_none);
                end.set_result(token.text);
                m_entries.push_back(end);
            }
            link_and_number();
            return;
        }
        default:
            break;
        }
    }
    // The tokens ran out without a result; variations still open get no closing bracket.
    drop_unmoved_number(lines.back().prev, lines.back().before_number);
    link_and_number();
}

void MoveSection::link_and_number()
{
    // Child lists are rebuilt from scratch, so a second call gives the same lists; brackets and
    // the start entry never become children.
    for (MoveSectionEntry& entry : m_entries)
        entry.clear_children();
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        const MoveSectionEntry& entry = m_entries[i];
        if (entry.type() == MoveSectionEntryType::move || entry.type() == MoveSectionEntryType::end_game)
            m_entries[static_cast<std::size_t>(entry.pid())].add_child(entry.id());
    }
    m_entries[0].set_number(m_start_number);
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        MoveSectionEntry& entry = m_entries[i];
        if (entry.colour() == colour_none)
            continue;
        const MoveSectionEntry& parent = m_entries[static_cast<std::size_t>(entry.pid())];
        // A black move shares its parent's number, and a white move under another move takes
        // next_move_number of its parent's. A white move under entry 0 keeps the number load gave
        // it, so "5. e4" stays 5.
        if (entry.colour() == colour_black)
            entry.set_number(parent.number());
        else if (entry.pid() != 0)
            entry.set_number(next_move_number(parent.number()));
    }
}

std::string MoveSection::pgn() const
{
    std::string text;
    if (!m_entries[0].comment().empty())
        text += "{" + m_entries[0].comment() + "}\n";
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
        const MoveSectionEntry& entry = m_entries[i];
        const MoveSectionEntry& before = m_entries[i - 1];
        // No blank goes before the first entry or right after an opening bracket.
        const bool blank = i != 1 && before.type() != MoveSectionEntryType::variation_start;
        if (entry.colour() == colour_white) {
            if (blank)
                text += ' ';
            text += std::to_string(entry.number()) + ".";
        } else if (entry.colour() == colour_black) {
            if (blank)
                text += ' ';
            // Black's number is written again only after a comment or after an entry that is no
            // move, such as a bracket or the start, so a game that black starts opens with "N...".
            if (!before.comment().empty() || before.type() != MoveSectionEntryType::move)
                text += std::to_string(entry.number()) + "...";
        }
        text += entry.pgn();
    }
    return wrap_movetext(text) + "\n";
}

std::string MoveSection::dump() const
{
    std::ostringstream out;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const MoveSectionEntry& entry = m_entries[i];
        if (entry.id() != static_cast<std::int32_t>(i)) {
            out << "ERROR  idx!=id()\n";
            break;
        }
        out << "id " << std::setw(3) << entry.id() << "  pid " << std::setw(3) << entry.pid() << "  "
            << entry.dump_type() << "  ";
        if (entry.colour() == colour_white)
            out << "W  ";
        else if (entry.colour() == colour_black)
            out << "B  ";
        if (entry.number() > 0)
            out << entry.number() << ".";
        out << entry.san() << '\t';
        const bool has_parent = entry.pid() >= 0 && static_cast<std::size_t>(entry.pid()) < m_entries.size();
        // A move with its parent's colour breaks the alternation that colour_below keeps; entries
        // 0 and 1 are not checked.
        if (entry.id() > 1 && has_parent && entry.colour() == m_entries[static_cast<std::size_t>(entry.pid())].colour()) {
            out << "ERROR  wrong color\ndump() stopped.\n";
            break;
        }
        out << std::setw(4) << entry.nag() << "  ";
        if (!entry.comment().empty())
            out << "{" << shortened_comment(entry.comment()) << "}";
        out << entry.dump_children() << '\n';
    }
    return out.str();
}
