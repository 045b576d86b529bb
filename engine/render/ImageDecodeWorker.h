#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

/// A few background threads that decode picture files, starting them in the order asked
/// (PNG inflating is most of a screen's start-up: the pictures of a preload decode side by
/// side). Each result goes to the job's callback on its worker thread; the callback hands it
/// on to the main thread.
class ImageDecodeWorker {
public:
    /// Receives the decoded picture (empty when decoding failed). Called on the worker thread.
    using Done = std::function<void(std::shared_ptr<Image>)>;

    ImageDecodeWorker() = default;
    ImageDecodeWorker(const ImageDecodeWorker&) = delete;
    ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;
    /// Finishes the jobs in progress, drops the others and joins the threads.
    ~ImageDecodeWorker();

    /// Queues the decoding of the file at `path`; starts the threads on first use. Main thread.
    void enqueue(std::string path, Done done);
    /// Drops the jobs not yet started. Main thread.
    void dropQueued();

private:
    struct Job {
        std::string path;
        Done done;
    };

    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace engine
