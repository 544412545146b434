/*
 * Splits the filter on '|' and reads the parts in pairs, description then patterns, dropping an
 * odd last part. Patterns are split on ';' and trimmed, empty ones are removed, and a pair with no
 * pattern left is skipped. A description that already ends in "(patterns)" is kept as it is, and
 * an empty one is replaced by the patterns alone.
 */
#include "ui/file_filter.h"

#include <QStringList>

namespace pagerprog::ui {

QString qt_file_filter(std::string_view filter) {
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
        }
        patterns.removeAll(QString());
        if (patterns.isEmpty()) {
            continue;
        }
        const QString joined = patterns.join(u' ');
        if (description.endsWith(QLatin1Char(')')) &&
            description.contains(QLatin1Char('(') + joined + QLatin1Char(')'))) {
            filters << description;
        } else if (description.isEmpty()) {
            filters << joined;
        } else {
            filters << description + QStringLiteral(" (") + joined + QLatin1Char(')');
        }
    }
    if (filters.isEmpty()) {
        return QStringLiteral("All files (*)");
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace pagerprog::ui
