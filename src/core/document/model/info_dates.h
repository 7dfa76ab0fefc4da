// The date texts of the project information (report, test and casting date) in the form the
// information pages write them. The document settles them whenever its record is replaced,
// and the pages settle theirs with the same rule, so that showing a page never changes the
// record.
#pragma once

#include "core/data/project_info.h"
#include "core/document/model/date_text.h"

#include <array>
#include <optional>

namespace crackdepth {

class UserPrompts;

// The record's date texts, in the order NormaliseInfoDates settles them (the report date on
// the test page first, then the test and casting dates on the project page).
inline constexpr std::array<ProjectText, 3> kInfoDateTexts{kReportDate, kTestDate, kCastingDate};

// Reads one of kInfoDateTexts with ReadDateField (the test and casting dates read a two-digit
// year as one of the 2000s, the report date takes it as written) and writes it back with
// FormatDateText. Returns the date the text now names, none for an invalid date.
std::optional<CalendarDate> NormaliseInfoDate(ProjectInfo& info, ProjectText date,
                                              const CalendarDate& today, UserPrompts& prompts);

// Every one of kInfoDateTexts in turn, as both pages' initialise leave them.
void NormaliseInfoDates(ProjectInfo& info, const CalendarDate& today, UserPrompts& prompts);

} // namespace crackdepth
