// OpenAL Soft sink: sources per voice, buffers per clip, silent without a device.
#include "engine/backend/shared/openal_sink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// A cheap fingerprint of the samples (every 64th), to notice a clip rebuilt under its name.
uint32_t Checksum(const AudioClip& clip) {
    // Reading one sample in 64 keeps this cheap enough to run on every Play: a clip of 48000
    // samples costs 750 steps.
    const std::vector<float>& samples = clip.Samples();
    // The hash is order-sensitive: each value is xored in and then multiplied, with unsigned
    // wraparound. The same values in another order therefore normally give another sum.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < samples.size(); i += 64) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Maps -1..1 onto 0..65535, so the cast to unsigned never sees a negative number: -1 gives
        // 0, 0 gives 32768 and 1 gives 65535.
        const auto q = uint32_t(std::lround((s + 1.0f) * 32767.5f));
        h = (h ^ q) * 16777619u;
    }
    return h;
}

// A volume OpenAL accepts: finite and not negative (its gain has no upper limit).
float Gain(float volume) {
    // NaN and both infinities become 0, and so does a negative volume: -0.5 gives 0, while 1.5
    // passes unchanged.
    return std::max(std::isfinite(volume) ? volume : 0.0f, 0.0f);
}

}  // namespace

OpenAlSink::OpenAlSink(const char* deviceName) {
    device_ = alcOpenDevice(deviceName);
    if (!device_) {
        status_ = std::string("no audio device") +
                  (deviceName ? std::string(" '") + deviceName + "'" : "") +
                  ": the game runs silent";
        Log::Info(status_);
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    // A half-opened device is undone completely. The other methods test only context_, so it must
    // be null whenever the sink cannot play.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        status_ = "the audio device has no usable context: the game runs silent";
        Log::Warning(status_);
        return;
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    status_ = std::string("audio device: ") + (name ? name : "(unnamed)");
    Log::Info(status_);
    voices_.reserve(32);
    freeSources_.reserve(32);
}

OpenAlSink::~OpenAlSink() {
    if (!context_) return;
    MakeCurrent();
    // Sources in use join the free ones so that one loop deletes them all. Sources go before
    // buffers, because OpenAL refuses to delete a buffer that is still attached to a source.
    for (const Voice& v : voices_) freeSources_.push_back(v.source);
    for (ALuint s : freeSources_) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
    for (auto& [name, b] : buffers_) retired_.push_back(b.id);
    if (!retired_.empty()) alDeleteBuffers(ALsizei(retired_.size()), retired_.data());
    // The context is released as current before it is destroyed, and the device is closed last
    // because the context belongs to it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlSink::MakeCurrent() const {
    // OpenAL calls act on the process's current context, not on one passed in, so methods call
    // this before touching sources or buffers.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Returns the cached buffer if rate, length and checksum all match, else uploads a new one; 0
// means the upload failed. The context must be current.
ALuint OpenAlSink::BufferFor(const AudioClip& clip) {
    const std::vector<float>& samples = clip.Samples();
    const uint32_t sum = Checksum(clip);
    auto it = buffers_.find(clip.name);
    if (it != buffers_.end()) {
        const Buffer& b = it->second;
        if (b.sampleRate == clip.sampleRate && b.samples == samples.size() && b.checksum == sum)
            return b.id;
        // A buffer a source still holds cannot be refilled or deleted: replace it, and delete
        // the old one once no voice plays it.
        retired_.push_back(b.id);
        // The erase ends the life of b, so its id has to be saved in retired_ first.
        buffers_.erase(it);
        // This sweep runs only when a clip is replaced. An id still attached to a voice waits for
        // a later replacement or for the destructor.
        std::erase_if(retired_, [&](ALuint id) {
            if (InUse(id)) return false;
            alDeleteBuffers(1, &id);
            return true;
        });
    }
    scratch_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends inside int16_t: 1 gives 32767, -1 gives -32767 and 0.5
        // gives 16384.
        scratch_[i] = int16_t(std::lround(s * 32767.0f));
    }
    Buffer b;
    // Clears any earlier error, so the check below reports on these two calls alone.
    alGetError();
    alGenBuffers(1, &b.id);
    alBufferData(b.id, AL_FORMAT_MONO16, scratch_.data(),
                 ALsizei(scratch_.size() * sizeof(int16_t)), ALsizei(clip.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        // A failed clip is not cached, so its next Play tries the upload again.
        alDeleteBuffers(1, &b.id);
        Log::Warning("audio: cannot load clip '" + clip.name + "'");
        return 0;
    }
    b.sampleRate = clip.sampleRate;
    b.samples = samples.size();
    b.checksum = sum;
    buffers_.emplace(clip.name, b);
    return b.id;
}

OpenAlSink::Voice* OpenAlSink::FindVoice(uint64_t voice) {
    for (Voice& v : voices_)
        if (v.voice == voice) return &v;
    return nullptr;
}

const OpenAlSink::Voice* OpenAlSink::FindVoice(uint64_t voice) const {
    return const_cast<OpenAlSink*>(this)->FindVoice(voice);
}

bool OpenAlSink::InUse(ALuint buffer) const {
    for (const Voice& v : voices_) {
        ALint attached = 0;
        // Attachment counts, not sound: a voice that has finished playing still holds its buffer
        // until Stop detaches it.
        alGetSourcei(v.source, AL_BUFFER, &attached);
        if (ALuint(attached) == buffer) return true;
    }
    return false;
}

ALuint OpenAlSink::SourceFor(uint64_t voice) {
    if (const Voice* v = FindVoice(voice)) return v->source;
    ALuint s = 0;
    if (!freeSources_.empty()) {
        // A pooled source keeps its relative mode and position from creation; Play sets pitch,
        // gain and looping anew.
        s = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedNoSource_) Log::Warning("audio: out of sources; some sounds are dropped");
            warnedNoSource_ = true;
            return 0;
        }
        // Sound is not placed in the world: every source plays at the listener.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
    voices_.push_back({voice, s});
    return s;
}

void OpenAlSink::Play(uint64_t voice, const AudioClip& clip, float pitch, float volume, bool loop) {
    if (!context_ || clip.Samples().empty() || clip.sampleRate <= 0) return;
    MakeCurrent();
    const ALuint buffer = BufferFor(clip);
    // The buffer comes first, so a clip that fails to load takes no source and registers no voice.
    const ALuint source = buffer ? SourceFor(voice) : 0;
    if (!source) return;
    // The stop is also required by OpenAL, which rejects a buffer change on a playing source.
    alSourceStop(source);  // a new play on a voice cuts the old one
    alSourcei(source, AL_BUFFER, ALint(buffer));
    // A pitch that is not finite plays at 1; others are held in range, so 0 becomes 0.01 and 20
    // becomes 8.
    alSourcef(source, AL_PITCH, std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.01f, 8.0f));
    alSourcef(source, AL_GAIN, Gain(volume));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void OpenAlSink::Stop(uint64_t voice) {
    if (!context_) return;
    Voice* v = FindVoice(voice);
    if (!v) return;
    MakeCurrent();
    // The id is copied out because the swap with the last voice overwrites the entry v points to.
    const ALuint s = v->source;
    alSourceStop(s);
    // Detaching the buffer lets a retired one be deleted while this source waits in the pool.
    alSourcei(s, AL_BUFFER, 0);
    *v = voices_.back();
    voices_.pop_back();
    freeSources_.push_back(s);
}

void OpenAlSink::SetVolume(uint64_t voice, float volume) {
    if (!context_) return;
    const Voice* v = FindVoice(voice);
    if (!v) return;
    MakeCurrent();
    alSourcef(v->source, AL_GAIN, Gain(volume));
}

float OpenAlSink::gain(uint64_t voice) const {
    if (!context_) return 0;
    const Voice* v = FindVoice(voice);
    if (!v) return 0;
    MakeCurrent();
    ALfloat g = 0;
    alGetSourcef(v->source, AL_GAIN, &g);
    return g;
}

bool OpenAlSink::playing(uint64_t voice) const {
    if (!context_) return false;
    const Voice* v = FindVoice(voice);
    if (!v) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A sound that ran out reads false here, yet its voice stays in voices_ until Stop.
    return state == AL_PLAYING;
}

}  // namespace engine
