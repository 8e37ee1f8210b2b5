#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every header and library a build used comes from a Debian package that scripts/deps installs,
directly or through a dependency.

    build_packages.py SOURCE_DIR BUILD_DIR [DEPS_SCRIPT]

The headers are read from the compiler's dependency files (*.o.d), the libraries from the link
lines (link.txt). What the program needs (everything outside tests/ and bench/) must come from
`scripts/deps`'s own list, what the tests and benchmarks need from `scripts/deps --test`'s. The
dependency closure is computed over the installed packages' Depends and Pre-Depends (every
installed alternative counts), starting from those lists and the Essential packages, which every
Debian system has.
"""

import os
import re
import subprocess
import sys


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def tokens_of_depfile(path):
    """The prerequisites of a make rule written by the compiler (-MD): every file after the
    first "target:"."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\n", " ")
    files = []
    for line in text.splitlines():
        if ":" not in line:
            continue
        _, _, rest = line.partition(": ")
        # A backslash escapes a space in a file name.
        files += [t.replace("\\ ", " ") for t in re.split(r"(?<!\\)\s+", rest.strip()) if t]
    return files


def files_of_link_line(path):
    """The libraries a link line names, as files: absolute paths, and -lNAME as the compiler
    finds it."""
    with open(path, encoding="utf-8") as f:
        words = f.read().split()
    if not words or os.path.basename(words[0]) in ("ar", "ranlib"):
        return []
    compiler = words[0]
    files = []
    for word in words[1:]:
        if word.startswith("-l") and len(word) > 2:
            for suffix in (".so", ".a"):
                found = subprocess.run([compiler, f"-print-file-name=lib{word[2:]}{suffix}"],
                                       capture_output=True, text=True, check=False).stdout.strip()
                if os.path.isabs(found) and os.path.exists(found):
                    files.append(found)
                    break
            else:
                files.append(f"-l{word[2:]} (not found by {compiler})")
        elif os.path.isabs(word) and re.search(r"\.(so(\.[0-9.]+)?|a)$", word):
            files.append(word)
    return files


def installed_packages():
    """name -> (essential, [alternatives]...) of every installed package, and what each virtual
    name is provided by."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${Package}\t${db:Status-Status}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n"],
        capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}

    def names(field):
        # "a (>= 1) | b:any, c" -> [["a", "b"], ["c"]]
        return [[re.sub(r"[\s(:].*", "", alt.strip()) for alt in group.split("|")]
                for group in field.split(",") if group.strip()]

    for line in out.splitlines():
        name, status, essential, provides, depends = line.split("\t")
        if status != "installed":
            continue
        packages[name] = (essential == "yes", names(depends))
        for (virtual,) in names(provides):
            providers.setdefault(virtual, set()).add(name)
    return packages, providers


def closure(roots, packages, providers):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        for real in ({name} if name in packages else set()) | providers.get(name, set()):
            if real in seen:
                continue
            seen.add(real)
            for group in packages[real][1]:
                todo += group
    return seen


def owners(paths):
    """path -> set of packages that own it (dpkg -S), trying the path as written, then with its
    symbolic links resolved, then across the /usr merge."""
    def candidates(path):
        real = os.path.realpath(path)
        for p in dict.fromkeys([path, real]):
            yield p
            yield p[4:] if p.startswith("/usr/") else "/usr" + p

    found = {}
    pending = {path: list(candidates(path)) for path in paths}
    while pending:
        batch = {path: tries.pop(0) for path, tries in pending.items()}
        out = subprocess.run(["dpkg-query", "-S", *sorted(set(batch.values()))],
                             capture_output=True, text=True, check=False).stdout
        owned = {}
        for line in out.splitlines():
            if line.startswith("diversion by"):
                continue
            pkgs, _, file = line.partition(": ")
            owned[file] = {re.sub(r":.*", "", p.strip()) for p in pkgs.split(",")}
        for path, tried in batch.items():
            if tried in owned:
                found[path] = owned[tried]
        pending = {p: t for p, t in pending.items() if p not in found and t}
    return found


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    source, build = (os.path.realpath(d) for d in sys.argv[1:3])
    deps = sys.argv[3] if len(sys.argv) == 4 else os.path.join(source, "scripts/deps")

    # Which list each file must be covered by: the program's, or the tests' and benchmarks'.
    used = {}  # path -> {"program" or "tests": [what used it]}
    for directory, _, names in os.walk(build):
        layer = "tests" if os.path.relpath(directory, build).split(os.sep)[0] in (
            "tests", "bench") else "program"
        for name in names:
            path = os.path.join(directory, name)
            if name.endswith(".o.d"):
                files = tokens_of_depfile(path)
            elif name == "link.txt":
                files = files_of_link_line(path)
            else:
                continue
            for file in files:
                if not file.startswith("/"):
                    file = os.path.normpath(os.path.join(build, file))
                file = os.path.normpath(file)
                if file.startswith((source + os.sep, build + os.sep)):
                    continue
                used.setdefault(file, {}).setdefault(layer, os.path.relpath(path, build))
    if not used:
        fail(f"no dependency files or link lines under {build}: not built?")

    def listed(*flags):
        return subprocess.run(["bash", deps, "--list", *flags], capture_output=True, text=True,
                              check=True).stdout.split()

    packages, providers = installed_packages()
    essential = [name for name, (is_essential, _) in packages.items() if is_essential]
    covered = {
        "program": closure(listed() + essential, packages, providers),
        "tests": closure(listed("--test") + essential, packages, providers),
    }
    list_name = {"program": "scripts/deps", "tests": "scripts/deps --test"}

    found = owners(used)
    problems = {}  # message -> [files]
    for file, layers in sorted(used.items()):
        for layer, user in layers.items():
            if file not in found:
                problems.setdefault(f"not from any Debian package (used by {user})", []).append(
                    file)
            elif not found[file] & covered[layer]:
                pkg = " or ".join(sorted(found[file]))
                problems.setdefault(f"{list_name[layer]} does not install {pkg}", []).append(file)
    for message, files in sorted(problems.items()):
        shown = ", ".join(files[:3]) + (f" and {len(files) - 3} more" if len(files) > 3 else "")
        print(f"FAIL: {message}: {shown}")
    if problems:
        return 1
    print(f"PASS: {len(used)} headers and libraries from "
          f"{len(set().union(*found.values()))} packages, all installed by scripts/deps")
    return 0


if __name__ == "__main__":
    sys.exit(main())
