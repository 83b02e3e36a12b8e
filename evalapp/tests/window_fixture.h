// A window test: simulated bridge boards, scripted message boxes, the library bound as the
// program binds it (from beside the executable), and helpers to read what the boards received.
#pragma once

#include "platform/library_binding.h"
#include "window/frm_main.h"
#include "scripted_message_boxes.h"

#include <pelkhid_sim.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using Report = std::array<uint8_t, 64>;

// A 64-byte request report: the given leading bytes, the rest 0.
inline Report report(std::initializer_list<uint8_t> leading)
{
    Report bytes{};
    std::copy(leading.begin(), leading.end(), bytes.begin());
    return bytes;
}

// Every request report the simulated device `id` received since the last reset or clear.
inline std::vector<Report> requestsOf(int32_t id)
{
    std::vector<Report> requests(static_cast<std::size_t>(pelkSim_requestCount(id)));
    for (std::size_t i = 0; i < requests.size(); ++i)
        pelkSim_request(id, static_cast<int32_t>(i), requests[i].data());
    return requests;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { DLLProjectModule::configureBinding(); }
    void TearDown() override { DLLProjectModule::configureBinding(); }

    // Starts the program's window against `boards` fresh simulated boards.
    std::unique_ptr<frmMain> startWindow(int32_t boards)
    {
        pelkSim_reset(boards);
        return std::make_unique<frmMain>();
    }

    ScriptedMessageBoxes &boxes() { return scope_.boxes(); }

private:
    ScriptedBoxesScope scope_;
};
