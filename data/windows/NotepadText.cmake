# Writes the UTF-8 text file IN to OUT as every Notepad from Windows 7 on reads
# it: a byte-order mark first (without one, Notepad before Windows 10 1903, and
# Wine's, reads the bytes in the ANSI code page: "koĹ‚owe" for "kołowe") and
# CRLF line ends (Notepad before Windows 10 1809 shows LF alone as no break).
#
#   cmake -DIN=FILE -DOUT=FILE -P NotepadText.cmake
string(ASCII 239 187 191 byte_order_mark)
file(READ "${IN}" text)
string(FIND "${text}" "${byte_order_mark}" mark_at)
if(mark_at EQUAL 0)
  string(SUBSTRING "${text}" 3 -1 text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${byte_order_mark}${text}")
