// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plotting {

// How a list of items changed: the `removed` items from index `at` on gave way to `inserted`
// others, which stand from `at` on now; the items before and after them are the same as
// before, in the same order. A list that shows the items follows by replacing those rows only.
struct ItemsChange {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;

    bool none() const { return removed == 0 && inserted == 0; }
    // This change followed by `next`, as one change.
    ItemsChange then(const ItemsChange& next) const;

    friend bool operator==(const ItemsChange&, const ItemsChange&) = default;
};

// The formula history: every formula the draw command has drawn, in the order first drawn,
// kept in the items of the formula list and in the file "func.yyy" in the current folder,
// one formula per line in code page 1256 with CR LF line ends. Items are code page 1256
// byte strings, exactly as read or typed, so nothing is lost on the way through; the
// window converts them for display.
//
// A line of the file longer than any formula the draw command accepts (fitsFormula) was not
// put there by it: it is not an item, so it is never shown in the list, put into the edit line
// or the title, nor compared or checked. It is set aside as it was read and written back where
// it stood whenever the file is written, so nothing of the file is lost. A line of megabytes
// would otherwise be converted and laid out by the list and the title on every draw.
//
// The file is one of the program's own (toolkit/file_access.h): it is never read or written
// through a symbolic link, nor when anything but a regular file stands at its name, nor read
// when it is larger than kByteLimit. Such a file is refused once, with the text of
// toolkit::FileRefused; the history then lives in the items only, for as long as this object
// does, and the file is left as it is.
class FormulaHistory {
public:
    static constexpr char kFileName[] = "func.yyy";
    // A history file larger than this is not read; the formulas a user draws stay far below.
    static constexpr qint64 kByteLimit = 64 * 1024 * 1024;

    const std::vector<std::string>& items() const { return items_; }
    // How the items changed since this was last asked (since the start, the first time), so
    // that the list showing them converts only the items that are new to it.
    ItemsChange takeChange() { return std::exchange(change_, ItemsChange{}); }

    // Whether a line of the file can hold a formula the draw command stored: a formula of at
    // most formula::kMaxFormulaLength characters, and the tatweel every stored formula ends in.
    static bool fitsFormula(std::string_view line);

    // The lines set aside so far (longer than any formula), in file order, each with the
    // number of items that stand before it.
    struct SetAside {
        std::size_t before = 0;
        std::string line;
        friend bool operator==(const SetAside&, const SetAside&) = default;
    };
    const std::vector<SetAside>& setAside() const { return setAside_; }

    // The edit line as it is stored: each run of spaces shortened to one space, then one
    // space removed from the end and one from the start where there is one, and a tatweel
    // appended unless the text already ends in one.
    static std::string normalize(std::string_view editLine);

    // Whether the history file is there to be read: a regular file, not a folder or a link.
    static bool fileExists();

    // Replaces the items by the lines of the history file; a line may end in CR, LF or
    // CR LF, and an empty line is an empty item. Lines too long for a formula are set aside
    // rather than made items. The items the file still holds in the same
    // place from its start or its end are kept as they are; a file that holds the items
    // changes nothing. Raises ToolkitError
    // "تعذر فتح الملف func.yyy: " and why when the file cannot be read, and toolkit::FileRefused
    // when it is not a regular file or is too large; the items are then left as they were.
    void load();

    // Writes every item as one line ended by CR LF, and each line set aside where it stood
    // among them. The file is replaced only once the
    // whole text is written, so a failure leaves the old file as it was. Raises
    // ToolkitError "تعذر كتابة الملف func.yyy: " and why when the file cannot be written, and
    // toolkit::FileRefused when something other than a regular file stands at its name.
    void save() const;

    struct MergeResult {
        // The normalized edit line, for the window to put back into the edit line.
        std::string formula;
        // Whether it was added at the end of the items (it was not there yet).
        bool added = false;
        // The file error to report in the standard error box, when the file could not be
        // read or written. The items hold the formula all the same, so the caller reports
        // the error and goes on drawing.
        std::optional<QString> failure;
    };

    // What the draw command does with the edit line of a formula that passed the check:
    // loads the items from the file if it exists, adds the normalized edit line unless an
    // item equals it byte for byte, and writes all items to the file when it does not hold
    // them: when a formula was added, or when there was no file. A formula already in the
    // history changes nothing, and the file stays as it is (its line ends too). Never raises
    // for a file error: it is returned in the result, after the items have been brought up to
    // date. When the existing file cannot be read, it is not written either, so the formulas
    // it holds are not overwritten by the shorter list in memory. Once the file has been
    // refused (toolkit::FileRefused, returned as the failure that once), it is neither read
    // nor written again: the items are the history.
    MergeResult merge(std::string_view editLine);

    // Brings the items up to date from the file, when it exists. Returns the file error, when
    // it could not be read; the items are then left as they were.
    std::optional<QString> loadIfPresent();

    // Removes an item the user chose: loads the items from the file if it exists, removes the
    // item equal to `item` byte for byte, and writes the items back. Returns the file error,
    // when the file could not be read (then it is not written either) or written; the item is
    // gone from the items all the same.
    std::optional<QString> remove(std::string_view item);

private:
    // loadIfPresent(), also telling whether there was a file to read.
    std::optional<QString> loadIfPresent(bool& found);
    // Writes the items unless the file was refused; returns the file error.
    std::optional<QString> saveUnlessRefused();
    // Makes the items the lines of `text` that fit a formula, keeping the items that stay, and
    // sets the others aside; returns the change of the items.
    ItemsChange takeLines(std::string_view text);
    void changed(const ItemsChange& change) { change_ = change_.then(change); }

    std::vector<std::string> items_;
    std::vector<SetAside> setAside_;
    ItemsChange change_;
    bool fileRefused_ = false;
};

}  // namespace plotting
