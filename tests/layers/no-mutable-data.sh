#!/bin/sh
# Passes when none of the static libraries given holds a variable that can change: nothing in
# .data, .bss or their thread-local kin. Constant tables (.data.rel.ro) and the compiler's own
# DW.ref.* personality pointers are fine. Prints every variable it finds.
#   no-mutable-data.sh OBJDUMP LIBRARY.a...
set -eu
objdump=$1
shift
found=0
for library in "$@"; do
  # objdump -t: "VALUE FLAGS SECTION<tab>SIZE NAME"; objects carry the flag O.
  hits=$("$objdump" -t "$library" | awk -F'\t' '
    NF >= 2 {
      n = split($1, head, " "); section = head[n]
      if ($1 !~ / O /) next
      if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/) next
      if (section ~ /^\.data\.rel\.ro/) next
      if ($2 ~ /DW\.ref\./) next
      print section "\t" $2
    }')
  if [ -n "$hits" ]; then
    echo "$library holds variables that can change:" >&2
    echo "$hits" | sed 's/^/  /' >&2
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "no mutable data in $#: $*"
exit "$found"
