#pragma once

namespace cardroom::economy {

// The store's tabs, in the order the panel shows them.
enum class StoreTabType { Gold = 0, Crystal = 1, Free = 2 };

} // namespace cardroom::economy
