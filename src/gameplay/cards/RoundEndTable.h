#pragma once

#include "engine/reactive/Observable.h"
#include "match/IGameplayModel.h"

namespace cardroom::gameplay {

// A round's end with the table it ended on. One PlayedCard sets the model's table before its round end, so the
// table is read when the round end is set; an observer that takes delivery on the main thread later, when the
// next move (the next round's first attack, from bots that answer at once) has already replaced the model's
// table, still gathers the cards of the round that ended and not the new attack card.
struct RoundEndTable {
    match::RoundEndDataPtr roundEnd;
    match::TurnDataPtr table;
};

// The model's round ends, each with its table (delivered where the caller observes them).
inline engine::Observable<RoundEndTable> RoundEndsWithTheirTables(match::IGameplayModel& model) {
    return model.RoundEndData().AsObservable().Select([&model](const match::RoundEndDataPtr& roundEnd) {
        return RoundEndTable{roundEnd, roundEnd ? model.TurnData().Value() : nullptr};
    });
}

} // namespace cardroom::gameplay
