// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <sys/mman.h>

namespace platform {

namespace {

bool isFontFile(std::string_view path) {
    for (std::string_view ending : {".ttf", ".ttc", ".otf", ".otc", ".pfb"}) {
        if (path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending)
            return true;
    }
    return false;
}

// The font files that the font engines map read-only: a dialog's fallback font (the whole CJK
// face) leaves megabytes of its file resident. Dropped, the pages come back from the page cache
// when a glyph is drawn again. A read-only private mapping of a file never differs from the file,
// so nothing is lost.
void releaseFontFilePages() {
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        void *start = nullptr;
        void *end = nullptr;
        char permissions[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%p-%p %4s %*s %*s %*s %n", &start, &end, permissions, &pathAt) < 3 ||
            pathAt == 0)
            continue;
        std::string_view path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.remove_suffix(1);
        if (std::strcmp(permissions, "r--p") != 0 && std::strcmp(permissions, "r--s") != 0)
            continue;
        if (isFontFile(path))
            madvise(start, size_t(static_cast<char *>(end) - static_cast<char *>(start)),
                    MADV_DONTNEED);
    }
    std::fclose(maps);
}

} // namespace

void returnFreedMemory() {
    // glibc keeps freed memory in its arenas for the next allocation.
    malloc_trim(0);
    releaseFontFilePages();
}

} // namespace platform
