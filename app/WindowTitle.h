// The main window's title, in one place: the window shows it, and the tests
// that drive the program find its window by it.
#ifndef PLIMO_WINDOW_TITLE_H
#define PLIMO_WINDOW_TITLE_H

/// The main window's title (ASCII, so the same under every toolkit codec).
inline constexpr char WINDOW_TITLE[] = "PlimoPL v1.2, wersja dla \"Vartolin\", autor: Dalmorek";

#endif
