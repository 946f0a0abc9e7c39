/*
 * Builds the crash child's frame, setting prompts to answer OK before the store opens or creates
 * its database.
 */
#include "crash_frame.h"

#include "platform/app_paths.h"

CrashFrame::CrashFrame()
    : m_database(std::make_unique<CCarDatabase>(prompts.Function(), DatabasePasswordSetting())) {
    prompts.SetDefault(PromptAnswer::Ok);
    m_database->InitCarDatabase();
}

CrashFrame::~CrashFrame() = default;
