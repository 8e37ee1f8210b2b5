// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

#include "platform/linux/unique_fd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool isFontFile(std::string_view path) {
    for (std::string_view ending : {".ttf", ".ttc", ".otf", ".otc", ".pfb"}) {
        if (path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending)
            return true;
    }
    return false;
}

// A mapping whose resident pages are always the file's own: mapped from a file and never
// writable (shared, or private and not written before it was made read-only), so that a page
// dropped comes back from the file as it was.
struct FileMapping {
    char *start = nullptr;
    char *end = nullptr;
    bool font = false;
};

std::vector<FileMapping> readOnlyFileMappings() {
    std::vector<FileMapping> mappings;
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return mappings;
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
        // Not a device's memory (a graphics buffer): only files' pages come back from a file.
        if (path.empty() || path.front() != '/' || path.substr(0, 5) == "/dev/" ||
            permissions[1] == 'w')
            continue;
        mappings.push_back(
            {static_cast<char *>(start), static_cast<char *>(end), isFontFile(path)});
    }
    std::fclose(maps);
    return mappings;
}

const std::size_t pageSize = std::size_t(sysconf(_SC_PAGESIZE));

// Calls `page` with the address of each page of `mapping` that is resident and is still the
// file's page (a private copy, made by a write before the mapping became read-only, is not).
template <typename Page>
void forEachResidentFilePage(int pagemap, const FileMapping &mapping, Page page) {
    constexpr std::uint64_t present = std::uint64_t(1) << 63;
    constexpr std::uint64_t ofFile = std::uint64_t(1) << 61;
    std::array<std::uint64_t, 4096> entries{};
    for (char *at = mapping.start; at < mapping.end;) {
        const std::size_t count =
            std::min<std::size_t>(entries.size(), std::size_t(mapping.end - at) / pageSize);
        const ssize_t got =
            pread(pagemap, entries.data(), count * sizeof entries[0],
                  off_t(reinterpret_cast<std::uintptr_t>(at) / pageSize * sizeof entries[0]));
        if (got <= 0)
            return;
        const std::size_t read = std::size_t(got) / sizeof entries[0];
        for (std::size_t i = 0; i < read; ++i) {
            if ((entries[i] & (present | ofFile)) == (present | ofFile))
                page(at + i * pageSize);
        }
        at += read * pageSize;
    }
}

// Drops pages from the process's memory; consecutive ones in one call.
class PageDropper {
public:
    void drop(char *page) {
        if (page != m_end) {
            flush();
            m_start = page;
        }
        m_end = page + pageSize;
    }
    void flush() {
        if (m_end > m_start)
            madvise(m_start, std::size_t(m_end - m_start), MADV_DONTNEED);
        m_start = m_end = nullptr;
    }
    ~PageDropper() { flush(); }

private:
    char *m_start = nullptr;
    char *m_end = nullptr;
};

// The resident file pages now, in ascending order; not the fonts', which go in any case.
std::vector<const char *> residentFilePages() {
    std::vector<const char *> pages;
    const UniqueFd pagemap(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC));
    if (!pagemap.isValid())
        return pages;
    for (const FileMapping &mapping : readOnlyFileMappings()) {
        if (!mapping.font)
            forEachResidentFilePage(pagemap.get(), mapping,
                                    [&pages](const char *page) { pages.push_back(page); });
    }
    std::sort(pages.begin(), pages.end(), std::less<>());
    return pages;
}

// Drops the resident file pages that are not in `before`, and all those of font files: the font
// engines keep what they need of a face in memory of their own, and a dialog's fallback font (a
// whole CJK face) leaves megabytes of its file resident. A dropped page comes back from the page
// cache when it is used again. Where the pages could not be read (no `before`), only the fonts'.
void releaseFilePagesSince(const std::vector<const char *> &before) {
    const std::vector<FileMapping> mappings = readOnlyFileMappings();
    const UniqueFd pagemap(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC));
    if (!pagemap.isValid() || before.empty()) {
        for (const FileMapping &mapping : mappings)
            if (mapping.font)
                madvise(mapping.start, std::size_t(mapping.end - mapping.start), MADV_DONTNEED);
        return;
    }
    PageDropper dropper;
    for (const FileMapping &mapping : mappings) {
        forEachResidentFilePage(pagemap.get(), mapping, [&](char *page) {
            if (mapping.font ||
                !std::binary_search(before.begin(), before.end(), page, std::less<>()))
                dropper.drop(page);
        });
    }
}

} // namespace

std::function<void()> noteMemoryBeforeTask() {
    auto before = std::make_shared<const std::vector<const char *>>(residentFilePages());
    return [before] {
        // glibc keeps freed memory in its arenas for the next allocation.
        malloc_trim(0);
        releaseFilePagesSince(*before);
    };
}

} // namespace platform
