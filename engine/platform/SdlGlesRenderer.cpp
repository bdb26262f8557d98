// Depends on: platform/SdlGlesRenderer, platform/SdlSurfaces, platform/SdlGlesFunctions, render/Texture,
// scene/DrawList, platform/SdlRenderer (a frame's start), log.
#include "engine/platform/SdlGlesRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/platform/SdlRenderer.h"

namespace engine {

namespace {

// Draws a list of batches with GL ES 2 into an off-screen texture and, in window mode, copies that
// texture to the window. create opens the surface and setUp loads the functions and builds both
// programs; drawFrame then waits for the frame before, fits the target to the surface, and has
// submit upload the geometry and issue the draws. Textures are uploaded on first use and again
// when their version changes. currentProgram_, boundTexture_ and currentBlend_ mirror the
// context's state, so code that changes that state must update them too.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;
constexpr auto kVertexStride = static_cast<GLsizei>(sizeof(Vertex));

// GL ES 2 takes a place in the bound buffer as a pointer of that many bytes.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// Both programs share this vertex stage, so one set of attribute pointers serves textured and
// solid batches alike.
constexpr const char* kVertexShader = R"(uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    v_texCoord = a_texCoord;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    gl_PointSize = 1.0;
    v_color = a_color;
}
)";

// Texture coordinates at the best precision the fragment stage has, colours at medium: what SDL's
// renderer asks for, so both sample the same texels.
constexpr const char* kTexturedFragment = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
#define TEXCOORD_PRECISION highp
#else
#define TEXCOORD_PRECISION mediump
#endif
precision mediump float;
uniform sampler2D u_texture;
varying mediump vec4 v_color;
varying TEXCOORD_PRECISION vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
    gl_FragColor *= v_color;
}
)";

// Has no u_texture, which is why makeProgram accepts a sampler location of -1.
constexpr const char* kSolidFragment = R"(precision mediump float;
varying mediump vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Colour factors first, then those for alpha, in the argument order of glBlendFuncSeparate.
struct GlBlend {
    GLenum src, dst, srcAlpha, dstAlpha;
};

// The factors SDL's renderer draws each pair with: its two built-in modes, and every other pair with
// alpha accumulating like premultiplied "over".
GlBlend glBlendOf(BlendFunc blend) {
    // Alpha accumulates here: a source alpha of 0.5 over a stored 0.5 gives 0.5 + 0.5 * (1 - 0.5)
    // = 0.75.
    if (blend == BlendFunc::ALPHA)
        return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // The alpha factors 0 and 1 leave the target's alpha as it was; only the colour is added to.
    if (blend == BlendFunc::ADDITIVE) return {GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE};
    // The factors are cast straight to GLenum, so the enumerators of BlendFactor must have GL's
    // own numeric values.
    return {static_cast<GLenum>(blend.src), static_cast<GLenum>(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

// Packs a pair into one number for loggedBlends_. Source 0x0302 with destination 0x0303 gives
// 0x03020303; pairs stay distinct as long as the destination fits in 16 bits.
uint64_t blendKey(BlendFunc blend) {
    return (static_cast<uint64_t>(blend.src) << 16) | static_cast<uint64_t>(blend.dst);
}

// Acts on whichever texture is bound, so callers bind first. GL's default minifying filter expects
// mipmaps, which are not made here, and GL ES 2 samples textures whose sides are not powers of two
// only with clamped edges.
void setTextureParameters(const GlesFunctions& gl, GLint filter) {
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(const Options& options, std::string& whyNot) {
    std::unique_ptr<SdlGlSurface> surface = SdlGlSurface::open(options.mode, options, whyNot);
    if (!surface) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it. When setUp fails, the
    // destructor frees whatever was made up to that point.
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer(std::move(surface)));
    if (!renderer->setUp(whyNot)) return nullptr;
    return renderer;
}

bool GlesRenderer::setUp(std::string& whyNot) {
    std::string missing;
    // Has to come first: every other step calls through the pointers this fills.
    if (!gl_.load(missing)) {
        whyNot = "the driver has no " + missing;
        return false;
    }
    if (!makeProgram(textured_, kTexturedFragment, whyNot) || !makeProgram(solid_, kSolidFragment, whyNot))
        return false;
    gl_.glGenBuffers(1, &vertexBuffer_);
    gl_.glGenBuffers(1, &indexBuffer_);
    gl_.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    const auto* extensions = reinterpret_cast<const char*>(gl_.glGetString(GL_EXTENSIONS));
    // Without this extension GL ES 2 draws with indices of at most 16 bits, and upload refuses
    // larger frames. A null extension string counts as not having it.
    wideIndices_ = extensions && std::strstr(extensions, "GL_OES_element_index_uint");
    // Texture unit 0 stays active from here on; makeProgram points the sampler at the same unit.
    gl_.glActiveTexture(GL_TEXTURE0);
    // Image rows are packed with no padding between them, for reading back here and for uploading
    // below.
    gl_.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.glEnableVertexAttribArray(kPositionAttribute);
    gl_.glEnableVertexAttribArray(kTexCoordAttribute);
    gl_.glEnableVertexAttribArray(kColorAttribute);
    gl_.glBlendEquation(GL_FUNC_ADD);
    // Made now so that a driver that cannot provide it fails creation, not the first frame.
    if (!ensureFrameTarget()) {
        whyNot = "no frame-sized target";
        return false;
    }
    return true;
}

// Compiles and links one program and leaves it in use. On failure whyNot holds the reason; a
// program that did not link keeps its id, which the destructor deletes.
bool GlesRenderer::makeProgram(Program& program, const char* fragmentSource, std::string& whyNot) {
    const auto compile = [&](GLenum kind, const char* source) -> GLuint {
        const GLuint shader = gl_.glCreateShader(kind);
        gl_.glShaderSource(shader, 1, &source, nullptr);
        gl_.glCompileShader(shader);
        GLint compiled = GL_FALSE;
        gl_.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_TRUE) return shader;
        char info[512] = {};
        gl_.glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        whyNot = std::string("a shader does not compile: ") + info;
        gl_.glDeleteShader(shader);
        return 0;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    // The fragment shader is not tried after a failed vertex shader, so whyNot keeps the first
    // error.
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!fragment) {
        if (vertex) gl_.glDeleteShader(vertex);
        return false;
    }
    program.id = gl_.glCreateProgram();
    gl_.glAttachShader(program.id, vertex);
    gl_.glAttachShader(program.id, fragment);
    // Locations take effect at the next link, so they are bound before it. Fixing them gives both
    // programs the same layout, and upload can set the pointers once for all batches.
    gl_.glBindAttribLocation(program.id, kPositionAttribute, "a_position");
    gl_.glBindAttribLocation(program.id, kTexCoordAttribute, "a_texCoord");
    gl_.glBindAttribLocation(program.id, kColorAttribute, "a_color");
    gl_.glLinkProgram(program.id);
    // The program keeps what it needs of its shaders.
    gl_.glDeleteShader(vertex);
    gl_.glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl_.glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        whyNot = "a program does not link";
        return false;
    }
    program.projection = gl_.glGetUniformLocation(program.id, "u_projection");
    // glUniform1i writes to the program in use, so this one is selected first and recorded in
    // currentProgram_ below.
    gl_.glUseProgram(program.id);
    const GLint sampler = gl_.glGetUniformLocation(program.id, "u_texture");
    if (sampler != -1) gl_.glUniform1i(sampler, 0);
    currentProgram_ = &program;
    return true;
}

GlesRenderer::~GlesRenderer() {
    // The deletes below need this renderer's context; another one may be current by now.
    if (!surface_->makeCurrent()) return;
    for (auto& [id, entry] : textures_) {
        // A live texture still points at this entry, which textures_.clear() is about to free, so
        // it must let go first.
        if (entry->owner) entry->owner->detachGpuCopy();
        if (entry->name) gl_.glDeleteTextures(1, &entry->name);
    }
    textures_.clear();
    dropTarget(frame_);
    // The zero checks matter after a failed setUp: if loading stopped early, the delete functions
    // may be null, but then no id was set either.
    if (vertexBuffer_) gl_.glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) gl_.glDeleteBuffers(1, &indexBuffer_);
    if (textured_.id) gl_.glDeleteProgram(textured_.id);
    if (solid_.id) gl_.glDeleteProgram(solid_.id);
    // The surface goes last, with its context.
}

// Makes the texture and its framebuffer and leaves both bound. The contents are undefined until
// submit clears them. If the framebuffer is not complete, both objects are deleted and the target
// is back to zeros.
bool GlesRenderer::makeTarget(Target& target, int width, int height) {
    gl_.glGenTextures(1, &target.texture);
    gl_.glBindTexture(GL_TEXTURE_2D, target.texture);
    boundTexture_ = target.texture;
    setTextureParameters(gl_, GL_NEAREST);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.glGenFramebuffers(1, &target.framebuffer);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    target.width = width;
    target.height = height;
    if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    logError("renderer: cannot make a %d x %d frame texture", width, height);
    dropTarget(target);
    return false;
}

void GlesRenderer::dropTarget(Target& target) {
    if (target.framebuffer) gl_.glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) gl_.glDeleteTextures(1, &target.texture);
    // GL unbinds a deleted texture and may give its name to a new one. A stale value here would
    // make submit skip a bind that is needed.
    if (boundTexture_ == target.texture) boundTexture_ = 0;
    target = {};
}

// Keeps the frame texture while the surface's size is unchanged and otherwise makes a new one,
// which loses the last frame.
bool GlesRenderer::ensureFrameTarget() {
    const Size size = surface_->sizeInPixels();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (frame_.texture && width == frame_.width && height == frame_.height) return true;
    dropTarget(frame_);
    // The new texture holds no picture yet, so readFrame returns an empty image until the next
    // frame is drawn.
    drewFrame_ = false;
    return makeTarget(frame_, width, height);
}

void GlesRenderer::drawFrame(const DrawList& list) {
    drawFrame(list, currentDesignSize(surface_->sizeInPixels()));
}

// Waiting comes first, so that no second frame is queued behind an unfinished one, and it also
// starts the frame's statistics afresh. If the context or target is not available, the frame is
// skipped, though its number has already advanced.
void GlesRenderer::drawFrame(const DrawList& list, Size designSize) {
    double submitCpuStart = 0;
    stats_ = waitForFrameInFlight(
        frameInFlight_, [this] { finish(); }, submitCpuStart);
    ++frameNumber_;
    if (!surface_->makeCurrent() || !ensureFrameTarget()) return;
    submit(list, designSize, frame_, clearColor_);
    drewFrame_ = true;
    if (mode() == Mode::Window) showOnWindow();
    stats_.submitCpuMs = threadCpuMilliseconds() - submitCpuStart;
    frameInFlight_ = true;
    // Runs on frames 60, 120, 180 and so on, so the search through the textures is not paid for on
    // each frame.
    if (frameNumber_ % 60 == 0) evictUnusedTextures();
}

// Clears the target, uploads the geometry and draws the batches in list order, since later ones
// blend over earlier ones. The target's framebuffer stays bound on return, which renderToImage
// relies on for reading back.
void GlesRenderer::submit(const DrawList& list, Size designSize, const Target& target, Color4B clear) {
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl_.glViewport(0, 0, target.width, target.height);
    constexpr float kInv255 = 1.0f / 255.0f;
    gl_.glClearColor(static_cast<float>(clear.r) * kInv255, static_cast<float>(clear.g) * kInv255,
                     static_cast<float>(clear.b) * kInv255, static_cast<float>(clear.a) * kInv255);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    // Placed after the clear, so an empty list still gives a clean background. The size check also
    // keeps upload from dividing by zero.
    if (list.vertices().empty() || designSize.width <= 0 || designSize.height <= 0) return;
    if (!upload(list, designSize, target.width, target.height)) return;
    // upload reports its choice through scratchIndices_: it is cleared when the 32-bit indices
    // went to the GPU as they are.
    const GLenum indexType = scratchIndices_.empty() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const size_t indexSize = scratchIndices_.empty() ? sizeof(uint32_t) : sizeof(uint16_t);
    const auto width = static_cast<float>(target.width), height = static_cast<float>(target.height);
    for (const DrawBatch& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        // Nothing of it would show; its texture still counts as drawn, so it is not evicted.
        if (!batch.mayShowIn(designSize)) {
            if (batch.texture) copyOf(batch.texture).lastUsedFrame = frameNumber_;
            continue;
        }
        GLuint name = 0;
        if (batch.texture) {
            name = gpuTexture(batch.texture);
            // An empty or oversized image has no GL copy; the batch is left out instead of being
            // drawn as a solid shape.
            if (!name) continue;
            if (name != boundTexture_) {
                gl_.glBindTexture(GL_TEXTURE_2D, name);
                boundTexture_ = name;
            }
        }
        useProgram(name ? textured_ : solid_, width, height, false);
        applyBlend(batch.blend);
        // The offset is in bytes: a first index of 300 is 600 with 16-bit indices and 1200 with
        // 32-bit ones.
        gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), indexType,
                           bufferOffset(batch.firstIndex * indexSize));
        ++stats_.drawCalls;
        stats_.triangles += batch.indexCount / 3;
    }
}

bool GlesRenderer::upload(const DrawList& list, Size designSize, int width, int height) {
    const std::vector<Vertex>& vertices = list.vertices();
    const std::vector<uint32_t>& indices = list.indices();
    // Positions scaled on the CPU exactly as SDL's path scales them, so both rasterise the same edges.
    const float sx = static_cast<float>(width) / designSize.width;
    // With a design of 480 x 320 and a target of 960 x 640 both scales are 2, and the point (10,
    // 20) becomes (20, (320 - 20) * 2) = (20, 600): y now counts from the top.
    const float sy = static_cast<float>(height) / designSize.height;
    scratchVertices_.resize(vertices.size());
    Vertex* out = scratchVertices_.data();
    for (const Vertex& vertex : vertices) {
        *out++ = {
            {vertex.position.x * sx, (designSize.height - vertex.position.y) * sy}, vertex.uv, vertex.color};
    }
    const void* indexData = indices.data();
    size_t indexBytes = indices.size() * sizeof(uint32_t);
    // 0x10000 vertices have indices 0 to 65535, just what 16 bits can hold, so narrowing loses
    // nothing.
    if (vertices.size() <= 0x10000) {
        scratchIndices_.assign(indices.begin(), indices.end());
        indexData = scratchIndices_.data();
        indexBytes = scratchIndices_.size() * sizeof(uint16_t);
    } else if (!wideIndices_) {
        logError("renderer: %zu vertices in one frame are more than this GPU can index", vertices.size());
        return false;
    } else {
        // Tells submit to draw with 32-bit indices; leftovers from a smaller frame would make it
        // pick 16.
        scratchIndices_.clear();
    }
    const size_t vertexBytes = vertices.size() * sizeof(Vertex);
    // New storage each frame (the driver hands the old to the GPU still drawing from it), grown as needed.
    const auto fill = [&](GLenum kind, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        gl_.glBindBuffer(kind, buffer);
        // Capacity only grows, so frames of varying size keep asking the driver for the same
        // amount of storage.
        capacity = std::max(capacity, bytes);
        gl_.glBufferData(kind, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        gl_.glBufferSubData(kind, 0, static_cast<GLsizeiptr>(bytes), data);
    };
    fill(GL_ARRAY_BUFFER, vertexBuffer_, vertexCapacity_, scratchVertices_.data(), vertexBytes);
    fill(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, indexCapacity_, indexData, indexBytes);
    // A pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so these follow
    // the fill. They are set again for each upload because showOnWindow points the attributes
    // elsewhere.
    gl_.glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              bufferOffset(offsetof(Vertex, position)));
    gl_.glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              bufferOffset(offsetof(Vertex, uv)));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    gl_.glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                              bufferOffset(offsetof(Vertex, color)));
    stats_.vertices += static_cast<uint32_t>(vertices.size());
    stats_.vertexBytes += static_cast<uint32_t>(vertexBytes + indexBytes);
    return true;
}

void GlesRenderer::useProgram(Program& program, float width, float height, bool toWindow) {
    if (currentProgram_ != &program) {
        gl_.glUseProgram(program.id);
        currentProgram_ = &program;
    }
    // Pixels to clip space: y grows down the frame texture's rows; a window's rows run the other way.
    const float key[2] = {width, toWindow ? -height : height};
    // Uniform values stay with their program across switches, so each program remembers its own
    // key. The initial key of 0 x 0 matches no real target, and the sign of the height tells
    // window from texture.
    if (program.projection == -1 ||
        (program.projectionKey[0] == key[0] && program.projectionKey[1] == key[1]))
        return;
    // Column by column, with the offsets in elements 12 and 13. For a 960 x 640 texture, x = 960
    // gives 960 * 2 / 960 - 1 = 1 and y = 0 gives -1; towards a window y = 0 gives 1 instead.
    GLfloat matrix[16] = {};
    matrix[0] = 2.0f / width;
    matrix[5] = (toWindow ? -2.0f : 2.0f) / height;
    matrix[12] = -1.0f;
    matrix[13] = toWindow ? 1.0f : -1.0f;
    matrix[15] = 1.0f;
    gl_.glUniformMatrix4fv(program.projection, 1, GL_FALSE, matrix);
    program.projectionKey[0] = key[0];
    program.projectionKey[1] = key[1];
}

// Sets the blend factors only when they differ from the last batch's. An empty currentBlend_ means
// that blending is switched off, so it is enabled first.
void GlesRenderer::applyBlend(BlendFunc blend) {
    if (currentBlend_ && *currentBlend_ == blend) return;
    if (!currentBlend_) gl_.glEnable(GL_BLEND);
    // Keeps the pair asked for, not its replacement, so a run of batches with the same unsupported
    // pair returns early too.
    currentBlend_ = blend;
    BlendFunc drawn = blend;
    if (!isBlendFuncSupported(blend)) {
        const uint64_t key = blendKey(blend);
        // Each unsupported pair is logged once per renderer, not once per batch.
        if (std::find(loggedBlends_.begin(), loggedBlends_.end(), key) == loggedBlends_.end()) {
            loggedBlends_.push_back(key);
            logError(
                "renderer: blend factors %u/%u are not supported by the %s renderer; drawing with normal "
                "alpha",
                static_cast<unsigned>(blend.src), static_cast<unsigned>(blend.dst), rendererName().c_str());
        }
        drawn = blend.dst == BlendFactor::One ? BlendFunc::ADDITIVE : BlendFunc::ALPHA;
    }
    const GlBlend factors = glBlendOf(drawn);
    gl_.glBlendFuncSeparate(factors.src, factors.dst, factors.srcAlpha, factors.dstAlpha);
}

void GlesRenderer::showOnWindow() {
    // The finished frame, copied as it is onto the window's whole drawable.
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glViewport(0, 0, frame_.width, frame_.height);
    // The frame is already blended; its alpha must not mix it with what the window held. Resetting
    // currentBlend_ makes the next applyBlend enable blending again.
    gl_.glDisable(GL_BLEND);
    currentBlend_.reset();
    // With no buffer bound, the pointers below are read as plain memory addresses. corners has to
    // live until glDrawArrays returns, which is when GL has read it.
    gl_.glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto w = static_cast<float>(frame_.width), h = static_cast<float>(frame_.height);
    const Vertex corners[4] = {
        {{0, 0}, {0, 0}, {}}, {{w, 0}, {1, 0}, {}}, {{0, h}, {0, 1}, {}}, {{w, h}, {1, 1}, {}}};
    gl_.glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, kVertexStride, &corners[0].position);
    gl_.glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kVertexStride, &corners[0].uv);
    gl_.glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                              &corners[0].color);
    gl_.glBindTexture(GL_TEXTURE_2D, frame_.texture);
    boundTexture_ = frame_.texture;
    useProgram(textured_, w, h, true);
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    surface_->swap();
}

// Finds the entry through the pointer hung on the texture, or else by id, and creates it if there
// is none. Entries are held by unique_ptr, so the hung pointer stays valid when the map rehashes.
GlesRenderer::GpuTexture& GlesRenderer::copyOf(const Texture* texture) {
    if (auto* hung = static_cast<GpuTexture*>(texture->gpuCopy(this))) return *hung;
    std::unique_ptr<GpuTexture>& entry = textures_[texture->id()];
    if (!entry) {
        entry = std::make_unique<GpuTexture>();
        entry->id = texture->id();
        // If the texture does not take the pointer, owner stays null and the entry is found
        // through the map from then on.
        if (texture->attachGpuCopy(this, entry.get())) entry->owner = texture;
    }
    return *entry;
}

GLuint GlesRenderer::gpuTexture(const Texture* texture) {
    GpuTexture& entry = copyOf(texture);
    entry.lastUsedFrame = frameNumber_;
    // Checked before image() is called, so a copy that is up to date needs no pixels.
    if (entry.name && entry.version == texture->version()) return entry.name;
    const Image& image = texture->image();
    if (image.empty()) {
        // Erases the entry, so the reference must not be used after this. The id is passed by
        // value and survives it.
        dropCopy(entry.id);
        return 0;
    }
    if (image.width > maxTextureSize_ || image.height > maxTextureSize_) {
        logError("renderer: cannot upload the texture \"%s\": %d x %d is over the GPU's limit of %d",
                 texture->name().c_str(), image.width, image.height, maxTextureSize_);
        dropCopy(entry.id);
        return 0;
    }
    const bool fresh = !entry.name;
    if (fresh) gl_.glGenTextures(1, &entry.name);
    gl_.glBindTexture(GL_TEXTURE_2D, entry.name);
    boundTexture_ = entry.name;
    if (fresh) setTextureParameters(gl_, GL_LINEAR);
    // New storage only for a new name or a changed size; otherwise the pixels are replaced in
    // place.
    if (fresh || entry.width != image.width || entry.height != image.height) {
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.pixels.data());
    } else {
        gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.pixels.data());
    }
    entry.width = image.width;
    entry.height = image.height;
    entry.version = texture->version();
    ++stats_.uploads;
    // The GPU has its own copy now.
    texture->releasePixels();
    return entry.name;
}

// Detaches the texture before the entry is erased, so it is not left with a dangling pointer. An
// unknown id is ignored.
void GlesRenderer::dropCopy(uint64_t id) {
    const auto found = textures_.find(id);
    if (found == textures_.end()) return;
    GpuTexture& entry = *found->second;
    if (entry.owner) entry.owner->detachGpuCopy();
    if (entry.name) {
        if (boundTexture_ == entry.name) boundTexture_ = 0;
        gl_.glDeleteTextures(1, &entry.name);
    }
    textures_.erase(found);
}

void GlesRenderer::textureGone(void* copy) {
    // The texture is going: its GL copy goes with it instead of waiting to be evicted.
    auto* entry = static_cast<GpuTexture*>(copy);
    // Keeps dropCopy from calling back into a texture that is being destroyed. If the context
    // cannot be made current, the entry stays without an owner.
    entry->owner = nullptr;
    if (!surface_->makeCurrent()) return;
    dropCopy(entry->id);
}

void GlesRenderer::evictUnusedTextures() {
    // Goes over ids and not over the map itself, since dropCopy erases from textures_.
    for (uint64_t id : copiesUnusedAt(textures_, frameNumber_)) dropCopy(id);
}

Image GlesRenderer::readFrame() {
    if (!drewFrame_ || !surface_->makeCurrent()) return {};
    Image image = Image::blank(frame_.width, frame_.height);
    // GL keeps errors until they are asked for, so older ones are cleared; otherwise the check
    // below would blame this read for them.
    clearErrors();
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    // Row 0 comes first, and upload put the design's top edge there, so the image needs no
    // flipping.
    gl_.glReadPixels(0, 0, frame_.width, frame_.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (gl_.glGetError() != GL_NO_ERROR) {
        logError("renderer: cannot read the frame back");
        return {};
    }
    return image;
}

// Draws the list into a target of its own, so the last frame stays readable. Textures it uploads
// stay cached for later frames.
std::optional<Image> GlesRenderer::renderToImage(const DrawList& list, Size designSize, int width, int height,
                                                 Color4B clear) {
    if (width <= 0 || height <= 0 || !surface_->makeCurrent()) return std::nullopt;
    // submit counts into stats_; restoring them afterwards keeps lastFrameStats about the last
    // frame drawn.
    const FrameStats saved = stats_;
    Target target;
    if (!makeTarget(target, width, height)) return std::nullopt;
    submit(list, designSize, target, clear);
    Image image = Image::blank(width, height);
    clearErrors();
    gl_.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const bool read = gl_.glGetError() == GL_NO_ERROR;
    // Only after the read, since the pixels come from this target's framebuffer.
    dropTarget(target);
    stats_ = saved;
    if (!read) {
        logError("renderer: cannot draw off screen");
        return std::nullopt;
    }
    return image;
}

void GlesRenderer::clearErrors() {
    // Each call returns and clears one error. The limit of eight ends the loop even if the driver
    // goes on reporting one.
    for (int i = 0; i < 8 && gl_.glGetError() != GL_NO_ERROR; ++i) {
    }
}

void GlesRenderer::finish() {
    // Cleared before the early return as well, so a frame that cannot be waited for does not count
    // as in flight.
    frameInFlight_ = false;
    if (!drewFrame_ || !surface_->makeCurrent()) return;
    gl_.glFinish();
}

}  // namespace engine
