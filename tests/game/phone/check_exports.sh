#!/usr/bin/env bash
# Checks a shared library of the game as an app ships it: its dynamic symbols are exactly the Java
# VM's load hook, the shell's natives and the start hook, and nothing of the test harness, the drivers
# or the engine's demo scene is inside.
# Usage: check_exports.sh path/to/libmarevelle.so
set -euo pipefail
lib=$1
status=0
exported=$(nm -D --defined-only "$lib" | awk '{print $NF}')
unexpected=$(grep -Ev '^(JNI_OnLoad|marevelle_app_init|Java_org_marevelle_shell_[A-Za-z0-9_]+)$' <<<"$exported" || true)
if [ -n "$unexpected" ]; then
  echo "$lib exports what no VM or glue calls:"
  sed 's/^/  /' <<<"$unexpected"
  status=1
fi
for needed in JNI_OnLoad marevelle_app_init Java_org_marevelle_shell_JniBridge_ScaleMyView \
  Java_org_marevelle_shell_GameRenderer_nativeSurfaceCreated Java_org_marevelle_shell_GameRenderer_nativeDrawFrame; do
  grep -qx "$needed" <<<"$exported" || { echo "$lib does not export $needed"; status=1; }
done
inside=$(nm -C "$lib" | grep -E 'engine::testing::|rendertest::|testing::Test\b|Autoplay|MonkeyRun|FuzzerTestOneInput' | head -5 || true)
if [ -n "$inside" ]; then
  echo "$lib holds test or driver code:"
  sed 's/^/  /' <<<"$inside"
  status=1
fi
[ $status -eq 0 ] && echo "$lib: $(wc -l <<<"$exported") exports, all for the VM and the glue; no test code inside"
exit $status
