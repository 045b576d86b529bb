#include "engine/render/ImageDecodeWorker.h"

namespace engine {

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void ImageDecodeWorker::enqueue(std::string path, Done done) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({std::move(path), std::move(done)});
    }
    if (!_thread.joinable()) {
        _thread = std::thread([this] { run(); });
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
