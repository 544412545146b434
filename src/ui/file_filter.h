// File-dialog filters: the program writes them as "description|pattern" pairs
// ("Table files (*.tbl)|*.tbl"); Qt wants "description (patterns)" joined by ";;".
#pragma once

#include <QString>
#include <string_view>

namespace pagerprog::ui {

// "Table files (*.tbl)|*.tbl" -> "Table files (*.tbl)". Several pairs become several Qt
// filters; a description without its pattern gets it appended ("Tables|*.tbl" ->
// "Tables (*.tbl)"); ";"-separated patterns become blank-separated. An empty or
// malformed filter (no pattern) gives "All files (*)".
QString qt_file_filter(std::string_view filter);

}  // namespace pagerprog::ui
