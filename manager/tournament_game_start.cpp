/*
 * Starts a tournament game and lists its PGN tags. begin_tournament_game seats both engines, sends
 * each a new game, and only then reads the start FEN and moves from position, so the opening must
 * already be on it.
 */
#include "manager/tournament_game_start.h"

#include "manager/engine_game.h"

TournamentOpening begin_tournament_game(GuiEngine& engine1, GuiEngine& engine2, std::ostream* log, const Level& level,
                                        const ChessPosition& position)
{
    seat_engines(engine1, engine2, log, level);
    engine1.new_game();
    engine2.new_game();
    return {position.start_fen(), position.move_history()};
}

std::vector<std::pair<std::string, std::string>> tournament_game_tags(const GuiEngine& engine1,
                                                                      const GuiEngine& engine2,
                                                                      const TournamentGame& game,
                                                                      const Tournament& tournament)
{
    // White and Black come first, from engine1 and engine2 in that order, matching how they were
    // seated.
    std::vector<std::pair<std::string, std::string>> tags = {{"White", player_name(engine1)},
                                                             {"Black", player_name(engine2)}};
    // An empty Elo text leaves the tag out rather than writing an empty value.
    if (const std::string elo = engine1.get_elo(); !elo.empty()) {
        tags.emplace_back("WhiteElo", elo);
    }
    if (const std::string elo = engine2.get_elo(); !elo.empty()) {
        tags.emplace_back("BlackElo", elo);
    }
    tags.emplace_back("Round", game.round_str());
    tags.emplace_back("Event", tournament.get_event());
    tags.emplace_back("Site", tournament.get_site());
    // TimeControl is the tournament's level text, not a Level object.
    tags.emplace_back("TimeControl", tournament.get_level());
    return tags;
}
