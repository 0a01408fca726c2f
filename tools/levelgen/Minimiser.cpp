/*
 * Shrinks a solving machine by trial removal, judging each smaller machine at both speeds.
 */
#include "tools/levelgen/Minimiser.h"

#include "tools/levelgen/Climber.h"

namespace cw::levelgen {

bool Minimiser::solves(levelsearch::Judge& judge, const LevelScene::Level& level,
                       const levelsearch::Machine& machine) {
    return judge.run(level, machine).solved() && judge.run(level, machine, 1.f).solved();
}

levelsearch::Machine Minimiser::minimise(levelsearch::Judge& judge, const LevelScene::Level& level,
                                         levelsearch::Machine machine) {
    // Another pass follows any drop, because losing one unit can make another needless. Units that
    // could go only together stay.
    for (bool dropped = true; dropped;) {
        dropped = false;
        // Going backwards keeps the lower indices valid after a removal. The size test keeps the
        // last unit.
        for (std::size_t i = machine.size(); i-- > 0 && machine.size() > 1;) {
            levelsearch::Machine fewer = machine;
            fewer.erase(fewer.begin() + static_cast<long>(i));
            numberInOrder(fewer);
            if (!solves(judge, level, fewer)) continue;
            machine = std::move(fewer);
            dropped = true;
        }
    }
    return machine;
}

}  // namespace cw::levelgen
