// Where F1 opens the user guide: the heading of the section that explains what the user is
// looking at. The texts are headings of the guide; a test finds every one of them there.
#pragma once

#include <array>
#include <string_view>

namespace crackdepth::help {

enum class HelpTopic {
    Contents,       // the top of the guide
    StartPage,      // the window without a measurement
    MainWindow,     // the window with a measurement
    Merge,          // "合并文件"
    Filter,         // "滤波"
    TimeCorrection, // "声时修正"
    TestParameters, // "检测信息" and "工程信息"
    PrintSettings,  // "打印设置" and the print preview
    Overview,       // "工程总览"
};

inline constexpr std::array kHelpTopics = {
    HelpTopic::Contents,       HelpTopic::StartPage,     HelpTopic::MainWindow,
    HelpTopic::Merge,          HelpTopic::Filter,        HelpTopic::TimeCorrection,
    HelpTopic::TestParameters, HelpTopic::PrintSettings, HelpTopic::Overview,
};

// The heading text of the topic's section; empty for the top of the guide.
constexpr std::string_view manualSection(HelpTopic topic) {
    switch (topic) {
    case HelpTopic::Contents:
        return {};
    case HelpTopic::StartPage:
    case HelpTopic::Merge:
        return "从原始文件到结果文件";
    case HelpTopic::MainWindow:
        return "窗口的各个部分";
    case HelpTopic::Filter:
    case HelpTopic::TimeCorrection:
        return "滤波与声时修正";
    case HelpTopic::TestParameters:
        return "检测信息与工程信息";
    case HelpTopic::PrintSettings:
        return "报告";
    case HelpTopic::Overview:
        return "工程总览";
    }
    return {};
}

} // namespace crackdepth::help
