#include "window/user_settings.h"

#include <QSettings>
#include <QString>

namespace window {

namespace {

constexpr char ArithmeticKey[] = "arithmetic";
constexpr char StandardValue[] = "standard";
constexpr char LegacyValue[] = "legacy";

}  // namespace

// A QSettings made afresh for each call, as Qt advises: it is cheap, and it reads what
// another instance of the program wrote meanwhile.
formula::Arithmetic UserSettings::arithmetic() const {
    const QSettings settings;
    // Only the exact word selects the first version's arithmetic; anything else, a list
    // included (toString() gives an empty text for it), is the standard one.
    return settings.value(QLatin1String(ArithmeticKey)).toString() == QLatin1String(LegacyValue)
               ? formula::Arithmetic::Legacy
               : formula::Arithmetic::Standard;
}

void UserSettings::setArithmetic(formula::Arithmetic arithmetic) {
    QSettings settings;
    settings.setValue(
        QLatin1String(ArithmeticKey),
        QLatin1String(arithmetic == formula::Arithmetic::Legacy ? LegacyValue : StandardValue));
}

}  // namespace window
