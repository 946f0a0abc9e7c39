// The Delete/F5 filter and the lifetime of the page it hands the keys to.

#include "kit/function_page.h"
#include "kit/page_key_filter.h"
#include "support/test_frame.h"

#include <QEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Page : public CFunctionPage {
public:
    explicit Page(IMainFrame& frame) : CFunctionPage(frame, QStringLiteral("page")) {}
    void OnPageActivate(bool) override {}
};

// What the filter names as its page each time the watched widget is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(const CPageKeyFilter& keys) : m_keys(keys) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            pages.push_back(m_keys.Page());
        return false;
    }

    std::vector<CFunctionPage*> pages;

private:
    const CPageKeyFilter& m_keys;
};

} // namespace

TEST(PageKeyFilter, APageBeingDestroyedIsNoLongerItsPage) {
    TestFrame frame;
    CPageKeyFilter keys;
    auto* page = new Page(frame);
    keys.SetPage(page);
    page->show();
    HideWatch watch(keys);
    page->installEventFilter(&watch);

    // ~QWidget hides the window; its events pass the application's filters
    // while the object is only a QWidget any more.
    delete page;
    ASSERT_EQ(watch.pages.size(), 1u);
    EXPECT_EQ(watch.pages.front(), nullptr);
    EXPECT_EQ(keys.Page(), nullptr);
}
