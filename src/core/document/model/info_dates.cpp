#include "core/document/model/info_dates.h"

namespace crackdepth {

std::optional<CalendarDate> NormaliseInfoDate(ProjectInfo& info, ProjectText date,
                                              const CalendarDate& today, UserPrompts& prompts) {
    const TwoDigitYear years =
        date == kReportDate ? TwoDigitYear::AsWritten : TwoDigitYear::In2000s;
    std::string& text = info.texts[date];
    const std::optional<CalendarDate> read = ReadDateField(text, years, today, prompts);
    text = FormatDateText(read);
    return read;
}

void NormaliseInfoDates(ProjectInfo& info, const CalendarDate& today, UserPrompts& prompts) {
    for (const ProjectText date : kInfoDateTexts) {
        NormaliseInfoDate(info, date, today, prompts);
    }
}

} // namespace crackdepth
