#pragma once

// The window's own texts that more than one place uses.
namespace window::texts {

inline constexpr char WindowCaption[] = "رسم دالة رياضي";
inline constexpr char StartFormula[] = "جـا(س)ـ";

// The credit strip: the text it is built with, and the one FormShow puts in its place.
inline constexpr char CreditNoticeDraft[] =
    "نسخة مقدمة من المؤلف إلى مكتب توجيه الحاسوب - ليست للبيع - آذار 2000";
inline constexpr char CreditNotice[] =
    "هذه النسخة مقدَّمة من المؤلف إلى مكتب توجيه الحاسوب، وهي ليست للبيع - 2000م";

}  // namespace window::texts
