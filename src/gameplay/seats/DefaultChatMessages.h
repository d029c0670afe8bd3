#pragma once

namespace cardroom::gameplay {

// The seats' own messages; shown through the localization table with these texts as keys.
struct DefaultChatMessages {
    static constexpr const char* MyTurn = "My Turn";
    static constexpr const char* Swap = "Swap!";
    static constexpr const char* Take = "I Take!";
};

} // namespace cardroom::gameplay
