#include "ExtensionList.h"

#include <cstring>

// Each match must stand between spaces or the list's ends.
bool extensionListed(const char* list, const char* extension) {
    if (!list) return false;
    const size_t length = std::strlen(extension);
    for (const char* at = list; (at = std::strstr(at, extension)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}
