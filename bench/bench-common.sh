# Sourced by every .bench after it has set $build: the row format of
# bench/run-all and the measuring helpers.

bench_measure="$build/bin/bench-measure"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# row NAME OURS REFERENCE [OUR_FAULTS [REFERENCE_FAULTS]]: our figure, the
# reference's, their ratio, and the minor page faults beside them ("-" where
# there is no figure), so that a regression in fresh memory shows at once.
row() {
  printf '%-44s %14s %14s %8s %10s %10s\n' "$1" "$2" "$3" \
    "$(awk -v a="$2" -v b="$3" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }')" "${4:--}" "${5:--}"
}

# measure COMMAND...: runs it with its output dropped and sets measured_ms,
# measured_faults (minor page faults), measured_rss_kib (peak resident set)
# and measured_anon_kib (peak anonymous memory). Fails as the command does.
measure() {
  local figures
  figures=$(mktemp)
  "$bench_measure" "$figures" "$@" >/dev/null || { rm -f "$figures"; return 1; }
  read -r measured_ms measured_faults measured_rss_kib measured_anon_kib <"$figures"
  rm -f "$figures"
}

# faults_of COMMAND...: runs it, its output kept, and writes its minor page
# faults to $faults_file; for benchmark programs that time their own phases.
faults_of() {
  local figures status=0
  figures=$(mktemp)
  "$bench_measure" "$figures" "$@" || status=$?
  awk '{ print $2 }' "$figures" >"$faults_file"
  rm -f "$figures"
  return $status
}
