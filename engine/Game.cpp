// Construction of the game: the window it talks to and its random source.
#include "engine/ClockSeededRandom.h"
#include "engine/GameImpl.h"

namespace brinova {

Game::Game(WindowOps& window, std::unique_ptr<RandomSource> random)
    : m_impl(std::make_unique<Impl>(window, random ? std::move(random) : std::make_unique<ClockSeededRandom>()))
{
}

Game::~Game() = default;

}  // namespace brinova
