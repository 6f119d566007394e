#pragma once
// Included by every header of db/ that only stores and db/ itself may
// include: statements, rows, transactions, the connection and the engine's
// dialect. The window libraries are compiled with CORVANE_WINDOW_LIBRARY
// (corvane_library in CMakeLists.txt), so a window file that reaches one of
// these headers, itself or through a store's header, does not compile. A
// window gets what it needs of the database from a store's header, which
// names only db/StoreTypes.h; of db/ itself it may include db/Session.h and
// db/TextLength.h.

#ifdef CORVANE_WINDOW_LIBRARY
#error "A window calls stores: this header of db/ is for stores (include the store's header, or db/StoreTypes.h)"
#endif
