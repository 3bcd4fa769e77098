# Sourced by the scripts: runs a step quietly and, when it fails, says which step it was and
# shows the end of its output.
#   step "<what it does>" <command...>
step() {
  local what=$1 out status=0
  shift
  out=$(mktemp)
  "$@" </dev/null >"$out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    printf '[%s] failed (exit %s): %s\n' "${STEP_TAG:-step}" "$status" "$what" >&2
    tail -n "${STEP_TAIL:-40}" "$out" | sed 's/^/  | /' >&2
    rm -f "$out"
    exit "$status"
  fi
  rm -f "$out"
}
