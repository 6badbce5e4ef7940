#!/usr/bin/env bash
# Brings translations/*.ts up to date with the code. The desktop program's texts are Chinese and
# mevrano_en.ts gives their English; mevrano-cli's texts (context "Cli") are English and
# mevrano_zh_CN.ts gives their Chinese. Each file keeps only the contexts of its source language.
# Usage: tools/update-translations.sh [lupdate]
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${1:-/usr/lib/qt6/bin/lupdate}
sources=(app views conversion catalogue)
"$lupdate" -silent -locations none -no-obsolete -source-language zh_CN -target-language en \
  "${sources[@]}" -ts translations/mevrano_en.ts
"$lupdate" -silent -locations none -no-obsolete -source-language en -target-language zh_CN \
  "${sources[@]}" -ts translations/mevrano_zh_CN.ts
# lupdate writes one <context> block per context, its <name> on the next line.
perl -0pi -e 's{<context>\s*<name>Cli</name>.*?</context>\n}{}gs' translations/mevrano_en.ts
perl -0pi -e 's{<context>\s*<name>(?!Cli<)[^<]*</name>.*?</context>\n}{}gs' translations/mevrano_zh_CN.ts
