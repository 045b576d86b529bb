/*
 * Checks the cache that loads pictures by path, at once or in the background, and gives one shared
 * texture for each. The test's thread plays the main thread: background loads post their finishing
 * tasks to a queue, and nothing in it runs until the test says so. The usual order is to ask for
 * pictures, wait until the expected number of tasks has been posted, run them, then look at what
 * was delivered. Between those steps a test can cancel, remove or destroy something and see that
 * late tasks cope. Caches are locals of the test bodies, so the fixture's queue outlives them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/backends/null/NullRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TemporaryDirectory.h"
#include "engine/tests/render/TestPictures.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::testPicture;

namespace {

// Stands where the director's run-on-main-thread queue stands: tasks from any thread wait
// until the test's thread (the main thread here) runs them.
class MainThreadQueue {
public:
    void post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _tasks.push_back(std::move(task));
            // The count rises under the same lock as the push, so a waiter that sees the new count
            // also finds the task in the list.
            ++_posted;
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        _changed.notify_all();
    }
    /// Waits until `count` tasks were posted in all; false if they never come.
    bool waitForPosted(std::size_t count) {
        std::unique_lock<std::mutex> lock(_mutex);
        // The condition is tested before sleeping, so tasks posted earlier are not missed. The
        // time limit turns a load that never finishes into a failed test instead of a hang.
        return _changed.wait_for(lock, std::chrono::seconds(20), [&] { return _posted >= count; });
    }
    void runAll() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // The tasks are moved out and run without the lock, so a task may post another without
            // deadlock. What it posts stays queued for the next run.
            tasks.swap(_tasks);
        }
        for (auto& task : tasks) {
            task();
        }
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::function<void()>> _tasks;
    // Counts all tasks posted so far and does not fall when they run, so a test that waits more
    // than once has to pass a growing total.
    std::size_t _posted = 0;
};

class TextureCacheTest : public ::testing::Test {
protected:
    // The pool is shared by the whole process, so textures left in it would live on into the next
    // test. The test's cache is already gone by this point.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    TextureCache::MainThreadPoster poster() {
        // The poster keeps a pointer to the fixture and may be called from a decoder's thread; the
        // queue's lock makes that work.
        return [this](std::function<void()> task) { queue.post(std::move(task)); };
    }

    MainThreadQueue queue;
};

struct Delivery {
    Texture2D* texture;
    // The thread the callback ran on, compared later with the test's own.
    std::thread::id thread;
};

// A picture with pixels only along its edges, as the title screen's frame has.
Image edgesPicture(int size, int border) {
    // The middle stays transparent, so at 512 with a border of 40 there is something for the
    // coverage to cut away.
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x < border || y < border || x >= size - border || y >= size - border) {
                image.setPixel(x, y, Color4B::WHITE);
            }
        }
    }
    return image;
}

} // namespace

TEST_F(TextureCacheTest, LoadsEachPathOnceAndCountsItsBytes) {
    TextureCache cache(poster());
    Texture2D* first = cache.addImage(testPicture("rgba.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(testPicture("rgba.png")), first);
    ASSERT_NE(cache.addImage(testPicture("palette.png")), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 2u);
    // Every picture is kept at four bytes a pixel, even one stored with a palette: (4 + 3) * 4 =
    // 28 bytes.
    EXPECT_EQ(cache.getTotalBytes(), (2u * 2 + 3u * 1) * 4);
    EXPECT_EQ(first->getContentSize(), Size(2, 2));

    cache.removeTextureForKey(testPicture("palette.png"));
    EXPECT_EQ(cache.getTextureForKey(testPicture("palette.png")), nullptr);
    EXPECT_EQ(cache.getTotalBytes(), 2u * 2 * 4);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds) {
    TextureCache cache(poster());
    RefPtr<Texture2D> held = cache.addImage(testPicture("rgba.png"));
    cache.addImage(testPicture("rgb.png"));
    // The pool's own references have to go first. With them in place, rgb.png would still look
    // used and would be kept.
    AutoreleasePool::getInstance().clear();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey(testPicture("rgba.png")), held.get());
    EXPECT_EQ(cache.getTextureForKey(testPicture("rgb.png")), nullptr);
}

TEST_F(TextureCacheTest, MissingPictureLogsItsNameAndGivesNull) {
    LogCapture log;
    // This resolver finds no picture for any name, so each load fails before there is anything to
    // decode.
    TextureCache cache(poster(), [](const std::string&) { return std::string(); });
    EXPECT_EQ(cache.addImage("pictures/absent.png"), nullptr);
    EXPECT_EQ(log.count("pictures/absent.png"), 1u);

    // Loads one picture in the background; what it delivered, once the main thread ran.
    std::size_t loads = 0;
    auto loadInBackground = [&](const char* path) {
        Texture2D* delivered = nullptr;
        // Kept apart from the texture, since a delivered null could not be told from a callback
        // that never ran.
        bool arrived = false;
        cache.addImageAsync(path, [&](Texture2D* t) {
            delivered = t;
            arrived = true;
        });
        // The number grows with each call because the queue counts all tasks ever posted. A load
        // already known to fail posts a task as well.
        EXPECT_TRUE(queue.waitForPosted(++loads));
        queue.runAll();
        EXPECT_TRUE(arrived) << path;
        return delivered;
    };
    EXPECT_EQ(loadInBackground("pictures/gone.png"), nullptr);
    EXPECT_EQ(log.count("pictures/gone.png"), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);

    // Asked for again, in either way, they stay null without another line.
    EXPECT_EQ(cache.addImage("pictures/gone.png"), nullptr);
    // Each name is now asked for in the way it was not tried before, so the memory of failures has
    // to be shared by both ways.
    EXPECT_EQ(loadInBackground("pictures/absent.png"), nullptr);
    EXPECT_EQ(log.count("pictures/absent.png"), 1u);
    EXPECT_EQ(log.count("pictures/gone.png"), 1u);
}

TEST_F(TextureCacheTest, BackgroundLoadsArriveOnTheMainThreadOnlyWhenItRunsItsTasks) {
    TextureCache cache(poster());
    // Pictures decode side by side, so they may arrive in any order; each keeps its own list.
    std::vector<Delivery> rgba;
    std::vector<Delivery> palette;
    auto recordInto = [](std::vector<Delivery>& list) {
        // The lambda refers to the caller's vector, not to the parameter, so it stays valid after
        // this call returns. The vectors have no lock, as the callbacks are expected on the test's
        // own thread.
        return [&list](Texture2D* t) { list.push_back({t, std::this_thread::get_id()}); };
    };
    cache.addImageAsync(testPicture("rgba.png"), recordInto(rgba));
    cache.addImageAsync(testPicture("rgba.png"), recordInto(rgba)); // joins the load in flight
    cache.addImageAsync(testPicture("palette.png"), recordInto(palette));
    // Three requests but two tasks, as both requests for rgba.png share one load.
    ASSERT_TRUE(queue.waitForPosted(2));
    // Both loads have posted by now, yet neither a callback nor the cache's count may show it
    // before the tasks run.
    EXPECT_TRUE(rgba.empty() && palette.empty());
    EXPECT_EQ(cache.getTextureCount(), 0u);

    queue.runAll();
    ASSERT_EQ(rgba.size(), 2u);
    ASSERT_EQ(palette.size(), 1u);
    for (const auto& delivery : {rgba[0], rgba[1], palette[0]}) {
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
        EXPECT_NE(delivery.texture, nullptr);
    }
    EXPECT_EQ(rgba[0].texture, rgba[1].texture);
    EXPECT_EQ(cache.getTextureForKey(testPicture("rgba.png")), rgba[0].texture);
    EXPECT_EQ(cache.getPendingLoadCount(), 0u);
}

TEST_F(TextureCacheTest, BackgroundLoadOfACachedPictureStillArrivesOnALaterMainThreadTurn) {
    TextureCache cache(poster());
    Texture2D* cached = cache.addImage(testPicture("rgba.png"));
    ASSERT_NE(cached, nullptr);
    Texture2D* delivered = nullptr;
    cache.addImageAsync(testPicture("rgba.png"), [&](Texture2D* t) { delivered = t; });
    // Even with nothing left to load, the callback must not run inside the call that asks, so a
    // caller can finish its own setup first.
    EXPECT_EQ(delivered, nullptr) << "delivered before the main thread ran its tasks";
    ASSERT_TRUE(queue.waitForPosted(1));
    queue.runAll();
    EXPECT_EQ(delivered, cached);
}

TEST_F(TextureCacheTest, CancelledLoadsDeliverNothing) {
    TextureCache cache(poster());
    int cancelledDeliveries = 0;
    for (const char* name : {"rgba.png", "palette.png", "grey16.png"}) {
        cache.addImageAsync(testPicture(name), [&](Texture2D*) { ++cancelledDeliveries; });
    }
    cache.unbindAllImageAsync();
    // Cancelling takes effect at once in the count, even if decoders are still busy with the
    // pictures.
    EXPECT_EQ(cache.getPendingLoadCount(), 0u);

    // Whenever the cancelled loads finish, they deliver nothing; the later one still arrives.
    Texture2D* later = nullptr;
    cache.addImageAsync(testPicture("rgb.png"), [&](Texture2D* t) { later = t; });
    bool laterPosted = false;
    // A cancelled load may still post a task or may not, so the later picture's task can be
    // anything from the first to the fourth. Waiting for one more each round, and stopping once it
    // arrives, works for each of these; waiting for four outright could time out.
    for (std::size_t posted = 1; posted <= 4 && !laterPosted; ++posted) {
        ASSERT_TRUE(queue.waitForPosted(posted));
        queue.runAll();
        laterPosted = later != nullptr;
    }
    EXPECT_TRUE(laterPosted);
    EXPECT_EQ(cancelledDeliveries, 0);
    EXPECT_EQ(cache.getTextureForKey(testPicture("rgba.png")), nullptr);
    // Cancelled pictures are not put into the cache either; only the later one is there.
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, LoadsStillQueuedWhenTheCacheIsDestroyedDeliverNothing) {
    int deliveries = 0;
    {
        TextureCache cache(poster());
        cache.addImageAsync(testPicture("rgba.png"), [&](Texture2D*) { ++deliveries; });
        // Waiting inside the block makes sure the task is already queued when the cache is
        // destroyed.
        ASSERT_TRUE(queue.waitForPosted(1));
    }
    // The task now runs with its cache gone, and has to notice that and skip the callback.
    queue.runAll();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(TextureCacheTest, APictureAskedForWhileItLoadsInTheBackgroundIsTakenFromTheDecoderWithItsCoverage) {
    TemporaryDirectory folder;
    const std::string edges = (folder.path() / "edges.png").string();
    ASSERT_TRUE(edgesPicture(512, 40).saveToFile(edges, true));
    int resolved = 0;
    // Counts the lookups: one for each of the three background requests. A fourth would mean that
    // the direct request below started a load of its own.
    TextureCache cache(poster(), [&resolved](const std::string& path) {
        ++resolved;
        return path;
    });
    // Queued behind others, so that it may still wait for a decoder when it is asked for.
    std::vector<Texture2D*> delivered;
    for (const std::string& path : {testPicture("rgba.png"), testPicture("palette.png"), edges}) {
        cache.addImageAsync(path, [&delivered](Texture2D* t) { delivered.push_back(t); });
    }
    // Asked for while its background load has not yet called back. The call has to return a
    // finished texture, so it takes the decoder's result instead of decoding again.
    Texture2D* now = cache.addImage(edges);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(resolved, 3) << "the picture was looked up, and so decoded, a second time";
    EXPECT_EQ(now->getContentSize(), Size(512, 512));
    EXPECT_FALSE(now->getCoverage().opaque);
    EXPECT_EQ(now->getCoverage().regions.size(), PictureCoverage::of(edgesPicture(512, 40)).regions.size());
    EXPECT_FALSE(now->getCoverage().regions.empty()) << "the decoder did not look at the picture's alpha";
    EXPECT_TRUE(delivered.empty()) << "a background load calls back on a later turn only";

    // The picture taken early still posts its task, so three are expected and its callback is
    // still owed.
    ASSERT_TRUE(queue.waitForPosted(3));
    queue.runAll();
    ASSERT_EQ(delivered.size(), 3u);
    // Decoding order is not fixed, so the texture is counted among the deliveries instead of
    // looked for at an index.
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), now), 1);
    EXPECT_EQ(cache.getTextureForKey(edges), now);
    EXPECT_EQ(cache.getTextureCount(), 3u);
    EXPECT_EQ(cache.getPendingLoadCount(), 0u);
}

TEST_F(TextureCacheTest, ABrokenPictureTakenFromTheDecoderFailsOnceAndATakenOneRemovedMeanwhileCallsBackNull) {
    LogCapture log;
    TextureCache cache(poster());
    const std::string broken = testPicture("truncated.png");
    const std::string good = testPicture("rgba.png");
    std::vector<Texture2D*> delivered;
    auto record = [&delivered](Texture2D* t) { delivered.push_back(t); };
    cache.addImageAsync(broken, record);
    cache.addImageAsync(good, record);
    // The load that failed was started in the background, but the direct request gets its null at
    // once.
    EXPECT_EQ(cache.addImage(broken), nullptr);
    ASSERT_NE(cache.addImage(good), nullptr);
    cache.removeTextureForKey(good); // before its load calls back

    ASSERT_TRUE(queue.waitForPosted(2));
    queue.runAll();
    // Both are null for different reasons: the first picture could not be decoded, and the second
    // had left the cache before its task ran. The removed one is not loaded again for the sake of
    // the callback.
    EXPECT_EQ(delivered, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_EQ(log.count("truncated.png"), 1u);
    EXPECT_EQ(cache.addImage(broken), nullptr);
    EXPECT_EQ(log.count("truncated.png"), 1u) << "a failed picture is tried again";
    // Only failures are remembered, so this request loads the picture afresh.
    EXPECT_NE(cache.addImage(good), nullptr) << "a removed picture is not a failed one";
}

TEST_F(TextureCacheTest, LoadsKeepPicturesAtTheWindowsLevelUnlessAskedForEveryPixel) {
    TemporaryDirectory dir;
    const std::string big = (dir.path() / "big.png").string();
    ASSERT_TRUE(Image(1200, 10, Color4B(255, 0, 0, 255)).saveToFile(big, true));
    // At a window scale of 0.5 a picture can be halved once, from 1200 x 10 to 600 x 5, without
    // showing fewer pixels than the window needs.
    TextureCache cache(poster(), {}, [] { return 0.5f; });
    std::size_t backgroundLoads = 0;
    auto loadInBackground = [&](TextureCache::LoadLevel level) {
        Texture2D* delivered = nullptr;
        cache.addImageAsync(
            big, [&](Texture2D* t) { delivered = t; }, level);
        EXPECT_TRUE(queue.waitForPosted(++backgroundLoads));
        queue.runAll();
        return delivered;
    };
    struct Case {
        const char* name;
        std::function<Texture2D*()> load;
        int widthKept;
        int heightKept;
    };
    const Case cases[] = {
        {"now, for the window", [&] { return cache.addImage(big); }, 600, 5},
        {"now, every pixel", [&] { return cache.addImage(big, TextureCache::LoadLevel::Full); }, 1200, 10},
        {"in the background, for the window", [&] { return loadInBackground(TextureCache::LoadLevel::Window); }, 600,
         5},
        {"in the background, every pixel", [&] { return loadInBackground(TextureCache::LoadLevel::Full); }, 1200, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to start uncached, because a cached texture is returned whatever level is
        // asked for. In the first round there is nothing under this key yet.
        cache.removeTextureForKey(big);
        Texture2D* texture = c.load();
        ASSERT_NE(texture, nullptr);
        // The content size stays that of the full picture, so layout does not depend on the level
        // that was kept.
        EXPECT_EQ(texture->getContentSize(), Size(1200, 10));
        // No renderer runs here, so the decoded pixels are still waiting in the texture and can be
        // inspected.
        ASSERT_NE(texture->getPendingImage(), nullptr);
        EXPECT_EQ(texture->getPendingImage()->getWidth(), c.widthKept);
        // The last column of row 4, which is the bottom row when five rows are kept, so the
        // smaller level is filled right to its far corner.
        EXPECT_EQ(texture->getPendingImage()->getPixel(c.widthKept - 1, 4), Color4B(255, 0, 0, 255));
        // That is 600 * 5 * 4 = 12000 bytes for the window's level and 1200 * 10 * 4 = 48000 for
        // every pixel.
        EXPECT_EQ(texture->getByteSize(), static_cast<std::size_t>(c.widthKept * c.heightKept * 4))
            << "the bytes kept are those of the level kept";
    }
    // A cached picture is what a later load gets, whatever level it asks for.
    Texture2D* forWindow = cache.addImage(big);
    EXPECT_EQ(cache.addImage(big, TextureCache::LoadLevel::Full), forWindow);
}

namespace {

// Takes every picture it is handed, as a renderer's upload would, and keeps their order.
class UploadRecorder : public NullRenderer {
public:
    void uploadAhead(Texture2D* texture) override {
        handed.push_back(texture);
        // The size is read as an argument, before the call drops the pending image. Giving the
        // texture a handle is what marks it as uploaded, which the test checks through the missing
        // pending image.
        texture->setHandle(std::make_unique<TextureHandle>(), texture->getPendingImage()->getDataSize());
    }
    std::vector<Texture2D*> handed;
};

} // namespace

TEST_F(TextureCacheTest, PicturesArrivedAtTheWindowsLevelGoUpAheadOneAtLeastEachTurnAndEveryPixelOnesWait) {
    TextureCache cache(poster(), {}, [] { return 0.5f; });
    for (const char* name : {"rgba.png", "palette.png", "rgb.png"}) {
        cache.addImageAsync(testPicture(name), [](Texture2D*) {});
    }
    cache.addImageAsync(
        testPicture("grey16.png"), [](Texture2D*) {}, TextureCache::LoadLevel::Full);
    ASSERT_TRUE(queue.waitForPosted(4));
    queue.runAll();
    ASSERT_EQ(cache.getTextureCount(), 4u);
    EXPECT_EQ(cache.getWaitingForUploadCount(), 3u) << "the every-pixel picture waits for its render target";

    Texture2D* removed = cache.getTextureForKey(testPicture("rgb.png"));
    // This reference keeps the pointer valid for the comparison at the end. It also shows that
    // being alive is not enough: a texture that left the cache must not be uploaded by it.
    RefPtr<Texture2D> heldElsewhere = removed; // still alive, no longer the cache's
    cache.removeTextureForKey(testPicture("rgb.png"));

    UploadRecorder renderer;
    // With no time at all to spend, one picture still goes up, so a small budget slows the uploads
    // but cannot stall them.
    cache.uploadAhead(renderer, std::chrono::steady_clock::duration::zero());
    ASSERT_EQ(renderer.handed.size(), 1u) << "one picture a turn however small the budget";
    cache.uploadAhead(renderer, std::chrono::seconds(10));
    // Three were waiting and one was removed, which leaves two; the second turn has ample time for
    // the rest.
    EXPECT_EQ(renderer.handed.size(), 2u);
    EXPECT_EQ(cache.getWaitingForUploadCount(), 0u);
    for (const char* name : {"rgba.png", "palette.png"}) {
        Texture2D* texture = cache.getTextureForKey(testPicture(name));
        // Searched for instead of compared by index, since the order of arrival depends on which
        // picture was decoded first.
        EXPECT_NE(std::find(renderer.handed.begin(), renderer.handed.end(), texture), renderer.handed.end()) << name;
        EXPECT_EQ(texture->getPendingImage(), nullptr) << name;
    }
    EXPECT_EQ(std::find(renderer.handed.begin(), renderer.handed.end(), removed), renderer.handed.end());
    // The picture loaded with every pixel was not handed over and still holds its pixels.
    EXPECT_NE(cache.getTextureForKey(testPicture("grey16.png"))->getPendingImage(), nullptr);
}
