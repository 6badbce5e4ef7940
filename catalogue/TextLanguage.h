#pragma once
// The language the catalogue's display texts are shown in. The catalogue keeps every form a file
// gives; which one the user sees is chosen once at start by the layers above (the desktop's
// language or the user's choice). Chinese is the catalogue's own language and every text's
// fallback, so a file without English forms reads as before.

#include <string>

// Marks a text for the translators' tools, which find it by this name; the layers above turn it
// into words (Qt's own definition when Qt is there).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

enum class TTextLanguage { Chinese, English };

void SetCatalogueLanguage(TTextLanguage Language);
TTextLanguage CatalogueLanguage();

// A display text in the catalogue's language: English when that is chosen and the file gave it,
// else the Chinese form.
const std::string& InCatalogueLanguage(const std::string& Chinese, const std::string& English);

// The catalogue's own fixed texts (its log lines' beginnings) are keys of the "Catalogue"
// texts; the layer that knows the translations puts them into words through Words. Without it
// the key (the Chinese text) is the text.
void SetCatalogueWords(std::string (*Words)(const char* Key));
std::string CatalogueWords(const char* Key);

// The English captions of the choice lists (拉伸, 原始大小, ...), which the files give beside the
// Chinese ones (items_en); the values stay the Chinese captions, only what is shown changes.
void AddEnglishCaption(const std::string& Chinese, const std::string& English);
// Caption in the catalogue's language; the caption itself when no English form was given.
const std::string& CaptionInCatalogueLanguage(const std::string& Caption);
