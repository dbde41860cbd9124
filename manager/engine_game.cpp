/*
 * Starts GUI engines and drives a game between two of them. seat_engines makes engine 1 White and
 * engine 2 Black, and start_engine_to_move and exchange_opponent_times rely on that order. Each
 * later move goes through answer_engine_move, which makes the move, checks for a result and sends
 * the other engine the new position and go.
 */
#include "manager/engine_game.h"

#include "manager/game_result.h"
#include "process/program_messages.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

std::unique_ptr<GuiEngine> start_engine(int slot, const std::string& path, int protocol, const CVTrio& queue,
                                        const EngineSettings& settings, const HandshakeCancel& cancel,
                                        std::string* failure)
{
    auto started = std::make_unique<GuiEngine>();
    started->set_debug(settings.debug);
    std::string why;
    try {
        // Log, ponder and level are set only once load reports the engine running; a load that
        // fails or throws yields nullptr, with its reason in failure when that is given.
        started->load(slot, path, protocol, queue, cancel);
        if (started->engine_running()) {
            started->set_logstream(settings.log);
            started->set_ponder(settings.ponder);
            started->set_level(settings.level);
            return started;
        }
        why = started->load_failure();
    } catch (const std::exception& error) {
        why = error.what();
    }
    if (failure) {
        *failure = why;
    }
    return nullptr;
}

EngineVariables installed_engine(InstalledEngines& installed, const std::string& name)
{
    // The file is read anew on each call, so a record installed since the last call is found; an
    // unknown name gives a default EngineVariables.
    installed.read_engines_cfg();
    const auto& engines = installed.engines();
    const auto found = engines.find(name);
    return found == engines.end() ? EngineVariables() : found->second;
}

std::string not_installed_text(const InstalledEngines& installed)
{
    const std::string text = "no engine is installed under that name";
    // When reading engines.cfg reported a fault, that fault is shown after the text.
    return installed.read_fault().empty() ? text : text + ": " + installed.read_fault();
}

std::string player_name(const GuiEngine& engine)
{
    std::string name = engine.get_player_name();
    return name.empty() ? engine.get_idname() : name;
}

void seat_engines(GuiEngine& engine1, GuiEngine& engine2, std::ostream* log, const Level& level)
{
    engine1.set_white(true);
    engine2.set_white(false);
    for (GuiEngine* engine : {&engine1, &engine2}) {
        engine->set_logstream(log);
        engine->set_level(level);
    }
}

int start_engine_to_move(GuiEngine& engine1, GuiEngine& engine2, const ChessPosition& position)
{
    const std::uint32_t move_number = position.move_number();
    const bool white_to_move = position.board().side_to_move() == 1;
    // Moves already made in the time control: White has made one fewer than
    // Black once Black is to move.
    engine1.set_moves_made(white_to_move ? move_number - 1 : move_number);
    // Example: at move 20 with Black to move, White has made 20 moves and Black 19; with White to
    // move, both have made 19.
    engine2.set_moves_made(move_number - 1);
    exchange_opponent_times(engine1, engine2);
    GuiEngine& mover = white_to_move ? engine1 : engine2;
    mover.set_position(position);
    mover.go();
    return white_to_move ? 1 : 2;
}

EngineTimes exchange_opponent_times(GuiEngine& engine1, GuiEngine& engine2)
{
    const EngineTimes times{engine1.get_time_left(), engine2.get_time_left()};
    // A negative time left, from an engine that overstepped, is sent as 0 instead of wrapping to a
    // huge unsigned value.
    engine1.set_opponent_time(static_cast<std::uint64_t>(std::max<std::int64_t>(times.engine2, 0)));
    engine2.set_opponent_time(static_cast<std::uint64_t>(std::max<std::int64_t>(times.engine1, 0)));
    return times;
}

std::string answer_engine_move(ChessPosition& position, MoveGenerator& generator, const Move& move, GuiEngine& other,
                               int other_slot, const std::string& make_error,
                               const std::function<void(const std::string&)>& log)
{
    try {
        position.make_move(move);
    } catch (...) {
        ProgramMessages::say(make_error);
        throw;
    }
    const std::string result = result_after_engine_move(position, generator);
    // Any result other than "*" ends the game here, and the other engine is not sent the final
    // position.
    if (result != "*") {
        return result;
    }
    other.set_position(position);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string name = " engine" + std::to_string(other_slot);
    log(name + " <- position " + position.fen());
    other.go();
    log(name + " <- go");
    return result;
}
