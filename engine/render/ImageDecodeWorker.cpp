#include "engine/render/ImageDecodeWorker.h"

#include <algorithm>

namespace engine {

namespace {

constexpr unsigned kMostThreads = 4;

} // namespace

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void ImageDecodeWorker::enqueue(std::string path, Done done) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({std::move(path), std::move(done)});
    }
    if (_threads.empty()) {
        // Leave a core to the main thread; a few decoders are all a screen's pictures need.
        unsigned cores = std::thread::hardware_concurrency();
        unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostThreads);
        for (unsigned i = 0; i < count; ++i) {
            _threads.emplace_back([this] { run(); });
        }
    }
    _wake.notify_one();
}

void ImageDecodeWorker::dropQueued() {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.clear();
}

void ImageDecodeWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        auto image = std::make_shared<Image>();
        image->initWithImageFile(job.path);
        job.done(std::move(image));
    }
}

} // namespace engine
