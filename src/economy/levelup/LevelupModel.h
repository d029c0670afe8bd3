#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/LevelupData.h"

namespace cardroom::economy {

// The levels reached that the player has not been shown yet, in order; a new list (a new instance) at every
// change, none at first. One per lobby scene.
using LevelupList = std::shared_ptr<const std::vector<net::LevelupData>>;

class LevelupModel {
public:
    engine::ReactiveProperty<LevelupList>& Levelups() { return _levelups; }
    // True once the reward pop-up of the first entry has been released; false again when the next level-up
    // pop-up opens.
    engine::ReactiveProperty<bool>& FinishedShowingLevelUp() { return _finishedShowingLevelUp; }

private:
    engine::ReactiveProperty<LevelupList> _levelups;
    engine::ReactiveProperty<bool> _finishedShowingLevelUp{false};
};

} // namespace cardroom::economy
