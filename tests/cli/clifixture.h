#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/clicommand.h"
#include "cli/clirun.h"

// Runs commands in-process inside a folder of the test's own: CTest runs tests side by side.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir =
            std::filesystem::path(VELORA_BINARY_DIR) / "cli-tests" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }

    std::string path(const std::string& name) const { return (m_Dir / name).string(); }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Whether this build has the command (the report needs Qt, which builds without it lack).
    static bool hasCommand(const std::string& name)
    {
        for (const CliCommand& command : cliCommands())
            if (name == command.name)
                return true;
        return false;
    }

    int run(const std::vector<std::string>& args)
    {
        m_Out.str({});
        m_Err.str({});
        return runCli(args, m_Out, m_Err);
    }

    std::filesystem::path m_Dir;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
};
