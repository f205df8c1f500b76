#pragma once

#include <QString>
#include <stdexcept>

namespace toolkit {

// An error the toolkit raises (a file that cannot be read or written, a bad number in a
// text file). It ends the handler it arose in; the handler guard shows its text in the
// standard error box. The text is kept as UTF-8 so that file names in any script survive.
class ToolkitError : public std::runtime_error {
public:
    explicit ToolkitError(const QString& text) : std::runtime_error(text.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
};

}  // namespace toolkit
