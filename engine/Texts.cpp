// The texts the game shows in the mine counter.
#include "engine/Game.h"

namespace brinova {

std::string MineCounterText(std::int32_t minesLeft)
{
    return "Мин " + std::to_string(minesLeft);
}

}  // namespace brinova
