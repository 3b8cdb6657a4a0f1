// Orvane host tests: a panel.cfg in a folder of the test's own, edited by orvane-panel and by
// the page's request for the same edits, so that a test can hold the two to the same bytes.
//
// USAGE
//   class MyEdits : public test::EditFolder {};
//   TEST_F(MyEdits, ...) { write(bytes); Run r = run({"place", "gauge01", "1,2"});
//                          EXPECT_EQ(read_file_bytes(cfg), page_edit(bytes, R"([...])")); }
#ifndef ORVANE_TESTS_HOST_EDIT_FOLDER_H
#define ORVANE_TESTS_HOST_EDIT_FOLDER_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/cli.h"
#include "host/loading/loading.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_json.h"

namespace test {

class EditFolder : public ::testing::Test {
  protected:
    std::filesystem::path dir; // the test's own folder
    std::filesystem::path cfg; // its panel.cfg

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("orvane-edit-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        cfg = dir / "panel.cfg";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& bytes) { std::ofstream(cfg, std::ios::binary) << bytes; }

    struct Run {
        int status;      // exit status
        std::string out; // what it printed
        std::string err; // its messages
    };
    // orvane-panel with `args`, --panel-cfg put after the command word.
    Run run(std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--panel-cfg", cfg.string()});
        std::ostringstream out, err;
        const int status = orvane::host::run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }

    // The page's request, as web/wasm/document_api.cpp makes it, with the module's faces.
    static std::string page_edit(const std::string& bytes, const std::string& edits) {
        using namespace orvane::host;
        const PanelEditRequest r = panel_edit_request_from_json(R"({"file": ")" + to_base64(bytes) +
                                                                R"(", "edits": )" + edits + "}");
        static const std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
        const FaceSizes faces = face_sizes(*module, "Orvane");
        PanelText text = split_panel_text(r.file);
        for (const PanelEdit& e : r.edits) apply_edit(text, e, faces);
        return join_panel_text(text);
    }
};

} // namespace test

#endif // ORVANE_TESTS_HOST_EDIT_FOLDER_H
