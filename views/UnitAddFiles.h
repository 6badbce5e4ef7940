#pragma once
// Which of the files handed to the media list become rows, and in which order, without a widget.

#include <string>
#include <vector>

// The files of Names that are not in the list yet (Listed: the list's full paths), in their
// order. A file counts as listed when it leads to the same file as a listed path (or as an
// earlier one of Names), however it was written; those go to Known, in their order.
std::vector<std::string> FilesNotListed(const std::vector<std::string>& Names,
                                        const std::vector<std::string>& Listed,
                                        std::vector<std::string>& Known);

// Names in the natural order of their texts: digits compare as numbers (clip2 before clip10),
// letters without regard to case, the same in every locale.
void SortNaturally(std::vector<std::string>& Names);
