#!/usr/bin/env python3
"""Compiles one of the layer checks' sources with the compiler's syntax-only pass, with the flags
the build gives it (from the build tree's compile_commands.json), and says whether it came out as
it must: `ok` (it compiles) or `missing HEADER` (it fails for want of that header, and nothing else).

usage: check_include.py BUILD_DIR SOURCE ok|missing HEADER
"""
import json
import os
import shlex
import subprocess
import sys


def main():
    build, source, want = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if os.path.samefile(e["file"], source)]
    if len(entries) != 1:
        print("%s: %d compile commands in %s" % (source, len(entries), build))
        return 1
    words = shlex.split(entries[0]["command"])
    # The object file is not wanted: only whether the source compiles.
    out = words.index("-o")
    del words[out:out + 2]
    words.remove("-c")
    words.append("-fsyntax-only")
    run = subprocess.run(words, cwd=entries[0]["directory"], capture_output=True, text=True)
    said = run.stdout + run.stderr
    if want == "ok":
        if run.returncode != 0:
            print("%s does not compile:\n%s" % (source, said))
            return 1
        return 0
    header = sys.argv[4]
    # As GCC, then as clang says it.
    missing = (header + ": No such file or directory") in said or \
        ("'%s' file not found" % header) in said
    if run.returncode == 0 or not missing:
        print("%s must fail for want of %s, but:\n%s" % (source, header, said or "it compiles"))
        return 1
    print("%s: %s is out of reach, as it must be" % (source, header))
    return 0


if __name__ == "__main__":
    sys.exit(main())
