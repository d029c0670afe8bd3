/*
 * Tells whether the options menu was last shown or hidden.
 */
#pragma once

namespace cardroom::lobby {

enum class OptionsViewState { Visible = 0, Hidden = 1 };

} // namespace cardroom::lobby
