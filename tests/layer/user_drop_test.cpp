// Files dropped from other programs: a window takes a drag only when it accepts files and
// takes input, and its procedure's answer to WM_QUERYDROPOBJECT goes back to the host; a
// drop it takes comes as WM_DROPFILES, whose handle DragQueryFile, DragQueryPoint and
// DragFinish read and let go, with the files' DOS names.
#include "tests/support/ui_harness.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Plays a file drag through the headless host and checks what the window procedure sees and what
// the host is told. `Drag` posts the files and runs the message loop; `DropProc` records each
// query in `g_queries` and each drop handle in `g_drops`, and `g_answer` can override its reply.
// The tests read these globals afterwards, so `SetUp` clears them before each test. A handle in
// `g_drops` stays open until the test calls DragFinish.
struct Query {
    std::vector<std::string> names;
    POINT pt{};
    BOOL fNC = FALSE;
};

std::vector<Query> g_queries;
std::vector<HDROP> g_drops;
LRESULT g_answer = -1;  // what the procedure answers a query with; -1: DefWindowProc's answer

LRESULT CALLBACK DropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYDROPOBJECT) {
        const auto* info = reinterpret_cast<const DRAGINFO*>(lParam);
        Query q;
        // The list is a run of NUL-terminated names ended by an empty one: each step skips a name
        // and its NUL, and the loop stops where a name would start with NUL.
        for (LPCSTR name = info->lpFileList; *name; name += std::strlen(name) + 1) q.names.push_back(name);
        q.pt = info->pt;
        q.fNC = info->fNC;
        g_queries.push_back(q);
        // The query is recorded before this choice, so it counts whoever answers; a negative value
        // falls through to DefWindowProc.
        if (g_answer >= 0) return g_answer;
    }
    if (message == WM_DROPFILES) {
        // Kept unfinished so that the test can still read the files after the message has
        // returned.
        g_drops.push_back(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

struct DropTest : UiFixture {
    HWND window = nullptr;
    POINT client{};  // the client area's top-left on the screen
    void SetUp() override
    {
        UiFixture::SetUp();
        g_queries.clear();
        g_drops.clear();
        g_answer = -1;
        WNDCLASS wc{};
        wc.lpfnWndProc = DropProc;
        wc.lpszClassName = "DropTarget";
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("DropTarget", "Drops", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
        // `client` starts as 0,0, so this turns the client area's origin into screen coordinates.
        ClientToScreen(window, &client);
        // `Drag` never moves the mouse, so each drag happens here, at 15,25 in client coordinates,
        // the point the queries and drops are checked against.
        HeadlessMoveMouse(client.x + 15, client.y + 25);
        RunUntilIdle();
    }
    // Drags the files over the window and, when asked, drops them; USER's answer.
    int Drag(const std::vector<std::string>& files, bool drop = true)
    {
        HeadlessDragFiles(files);
        RunUntilIdle();
        // Read before the drop, which asks the window a second time, so this is the answer to the
        // drag alone.
        int answer = HeadlessDropAnswer();
        if (drop) {
            // Sent even after a refusal, which lets the tests check that a refused drop delivers
            // no WM_DROPFILES.
            HeadlessDropFiles(files);
            RunUntilIdle();
        }
        return answer;
    }
};

TEST_F(DropTest, AWindowThatDoesNotAcceptFilesRefusesWithoutBeingAsked)
{
    EXPECT_EQ(Drag({"/tmp/a.ico"}), 0);
    EXPECT_TRUE(g_queries.empty());
    EXPECT_TRUE(g_drops.empty());
}

TEST_F(DropTest, AnAcceptedDropGivesTheDosNamesAndThePointUntilFinished)
{
    DragAcceptFiles(window, TRUE);
    EXPECT_EQ(Drag({"/tmp/first.ico", "/tmp/my icons/second.ICO"}), 1) << "DefWindowProc takes the files";
    ASSERT_EQ(g_queries.size(), 2u) << "asked at the drag and again at the drop";
    EXPECT_EQ(g_queries[0].names, (std::vector<std::string>{"Z:\\tmp\\first.ico", "Z:\\tmp\\my icons\\second.ICO"}));
    EXPECT_EQ(g_queries[0].pt.x, 15);
    EXPECT_EQ(g_queries[0].pt.y, 25);
    EXPECT_FALSE(g_queries[0].fNC);
    ASSERT_EQ(g_drops.size(), 1u);
    HDROP drop = g_drops[0];
    // Index 0xFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
    // Without a buffer the call returns the length a name needs, not counting its NUL: 16 here.
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), std::strlen("Z:\\tmp\\first.ico"));
    char name[64];
    EXPECT_EQ(DragQueryFile(drop, 1, name, sizeof name), std::strlen("Z:\\tmp\\my icons\\second.ICO"));
    EXPECT_STREQ(name, "Z:\\tmp\\my icons\\second.ICO");
    // Seven bytes hold the six characters of Z:\tmp and the NUL, and the result counts only the
    // characters.
    EXPECT_EQ(DragQueryFile(drop, 0, name, 7), 6u) << "cut to the buffer, with its NUL";
    EXPECT_STREQ(name, "Z:\\tmp");
    // Two files have the indexes 0 and 1, so 2 is just past the end and gives 0.
    EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
    POINT at{};
    EXPECT_TRUE(DragQueryPoint(drop, &at));
    EXPECT_EQ(at.x, 15);
    EXPECT_EQ(at.y, 25);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u) << "let go";
}

TEST_F(DropTest, TheProceduresAnswerDecidesAndARefusedDropBringsNothing)
{
    DragAcceptFiles(window, TRUE);
    g_answer = 0;
    EXPECT_EQ(Drag({"/tmp/notes.txt"}), 0);
    // The procedure was asked, so the refusal is its own answer, unlike a window that does not
    // accept files.
    EXPECT_FALSE(g_queries.empty());
    EXPECT_TRUE(g_drops.empty());
    g_answer = 1;
    EXPECT_EQ(Drag({"/tmp/notes.txt"}), 1);
    // One handle after two drags: only the accepted one brought a drop.
    EXPECT_EQ(g_drops.size(), 1u);
    DragFinish(g_drops[0]);
}

TEST_F(DropTest, ADisabledWindowOrOneThatNoLongerAcceptsRefuses)
{
    struct Case {
        const char* what;
        bool accepts, enabled;
    } cases[] = {{"accepting no more", false, true}, {"disabled, as under a modal box", true, false}};
    for (const Case& c : cases) {
        g_queries.clear();
        DragAcceptFiles(window, TRUE);
        // Accepting is switched on first, so the first case tests taking it back and not a window
        // that never accepted.
        DragAcceptFiles(window, c.accepts);
        EnableWindow(window, c.enabled);
        EXPECT_EQ(Drag({"/tmp/a.ico"}), 0) << c.what;
        // Both cases refuse before the procedure is asked; its default answer would have taken the
        // files.
        EXPECT_TRUE(g_queries.empty()) << c.what;
        EXPECT_TRUE(g_drops.empty()) << c.what;
        // Enabled again so that one case's state does not reach the next.
        EnableWindow(window, TRUE);
    }
}

}  // namespace
