#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/DecodedPicture.h"

namespace engine {

/// A few background threads that decode picture files and look at their alpha, starting
/// them in the order asked (PNG inflating is most of a screen's start-up: the pictures of a
/// preload decode side by side). Each result goes to the job's callback on its worker
/// thread, which hands it on to the main thread, and to the future enqueue() returned, for
/// a main thread that cannot wait for that hand-over.
class ImageDecodeWorker {
public:
    using Result = std::shared_ptr<DecodedPicture>;
    /// Receives the decoded picture (its image empty when decoding failed). Called on the
    /// thread that decoded it, after the job's future is ready.
    using Done = std::function<void(Result)>;

    ImageDecodeWorker() = default;
    ImageDecodeWorker(const ImageDecodeWorker&) = delete;
    ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;
    /// Finishes the jobs in progress, drops the others and joins the threads.
    ~ImageDecodeWorker();

    /// Queues the decoding of the file at `path`, at the level a surface of `pixelsPerPoint`
    /// pixels per point draws it at; starts the threads on first use. The future holds the
    /// result once decoded; a dropped job leaves it without one. Main thread.
    std::shared_future<Result> enqueue(std::string path, float pixelsPerPoint, Done done);
    /// Decodes the queued job of `path` on the calling thread at once, if no worker thread
    /// has started it, so that a caller about to wait for it waits for no other. Main thread.
    void hurry(const std::string& path);
    /// Drops the jobs not yet started. Main thread.
    void dropQueued();

private:
    struct Job {
        std::string path;
        float pixelsPerPoint = 1;
        Done done;
        std::promise<Result> result;
    };

    void run();
    static void decode(Job& job);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace engine
