"""Particle files (XML property lists in the particle-designer layout) and their textures."""

from .canvas import Art, circle, fill, heart, highlight, rrect, star, style, text


def plist(cfg):
    """The property-list text of one emitter, keys in alphabetical order, numbers written the same every time."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(cfg):
        v = cfg[key]
        lines.append("\t<key>%s</key>" % key)
        if isinstance(v, str):
            lines.append("\t<string>%s</string>" % v)
        elif isinstance(v, int):
            lines.append("\t<integer>%d</integer>" % v)
        else:
            lines.append("\t<real>%.6f</real>" % v)
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def emitter(texture, name, **kw):
    cfg = {
        "configName": name, "textureFileName": texture, "emitterType": 0,
        "maxParticles": 100, "duration": -1.0, "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 100.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0,
        "sourcePositionVariancey": 0.0,
        "startParticleSize": 32.0, "startParticleSizeVariance": 0.0, "finishParticleSize": 32.0,
        "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 771, "yCoordFlipped": 1,
    }
    for ch in "Red", "Green", "Blue", "Alpha":
        cfg["startColor" + ch] = 1.0
        cfg["finishColor" + ch] = 1.0
        cfg["startColorVariance" + ch] = 0.0
        cfg["finishColorVariance" + ch] = 0.0
    cfg["finishColorAlpha"] = 0.0
    for k, v in kw.items():
        if isinstance(v, tuple):  # a colour: (r, g, b, a)
            for ch, x in zip(("Red", "Green", "Blue", "Alpha"), v):
                cfg[k + ch] = float(x)
        else:
            cfg[k] = v
    return cfg


def make(reg):
    # textures (white where the emitter tints them)
    a = Art(64, 64)
    c = a.ctx
    for r, alpha in ((30, 0.15), (22, 0.25), (14, 0.45)):
        circle(c, 0, 0, r)
        c.set_source_rgba(1, 1, 1, alpha)
        c.fill()
    star(c, 0, 0, 30, 5, n=4, rot=90)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    reg.picture("Particle_Sparkle.png", a, "particle texture: a white four-pointed sparkle with a soft glow")

    a = Art(64, 64)
    star(a.ctx, 0, -2, 28, 12)
    fill(a.ctx, style.WHITE, True, 3, line=(200, 200, 200))
    reg.picture("Particle_Star.png", a, "particle texture: a white five-pointed star (the emitter colours it)")

    a = Art(32, 32)
    rrect(a.ctx, -11, -7, 22, 14, 4)
    fill(a.ctx, style.WHITE, False)
    reg.picture("Particle_Confetti.png", a, "particle texture: a white confetti strip (the emitter colours it)")

    a = Art(64, 64)
    heart(a.ctx, 0, 2, 26)
    fill(a.ctx, style.WHITE, True, 3, line=(230, 200, 210))
    highlight(a.ctx, -12, 12, 6, 4, 0.9, rot=30)
    reg.picture("Particle_Heart.png", a, "particle texture: a white heart (the emitter makes it pink)")

    a = Art(64, 64)
    text(a.ctx, "Z", "round", 50, 0, 2, style.WHITE, (60, 70, 150), 4)
    reg.picture("Particle_Z.png", a, "particle texture: a white letter Z with a dark blue rim (sleep)")

    files = [
        ("play_particle.plist", "sparkles bursting out of the play button",
         emitter("Particle_Sparkle.png", "play_particle", maxParticles=260, duration=0.45, particleLifespan=0.8,
                 particleLifespanVariance=0.3, angleVariance=180.0, speed=230.0, speedVariance=90.0,
                 gravityy=-160.0, sourcePositionVariancex=40.0, sourcePositionVariancey=30.0,
                 startParticleSize=38.0, startParticleSizeVariance=14.0, finishParticleSize=8.0,
                 rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
                 startColor=(1.0, 0.92, 0.45, 1.0), startColorVariance=(0.0, 0.08, 0.4, 0.0),
                 finishColor=(1.0, 0.6, 0.8, 0.0), blendFuncDestination=1)),
        ("eventPartical1.plist", "small celebration burst of coloured stars",
         emitter("Particle_Star.png", "eventPartical1", maxParticles=250, duration=0.2, particleLifespan=1.0,
                 particleLifespanVariance=0.3, angleVariance=180.0, speed=170.0, speedVariance=70.0,
                 gravityy=-280.0, sourcePositionVariancex=10.0, sourcePositionVariancey=10.0,
                 startParticleSize=30.0, startParticleSizeVariance=10.0, finishParticleSize=12.0,
                 rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=180.0,
                 startColor=(0.75, 0.7, 0.7, 1.0), startColorVariance=(0.25, 0.3, 0.3, 0.0),
                 finishColor=(1.0, 1.0, 1.0, 0.0))),
        ("PhaseCompleteParticle.plist", "big burst of confetti falling from the whole top edge",
         emitter("Particle_Confetti.png", "PhaseCompleteParticle", maxParticles=420, duration=2.5,
                 particleLifespan=4.2, particleLifespanVariance=0.8, angle=270.0, angleVariance=25.0,
                 speed=150.0, speedVariance=60.0, gravityy=-90.0, sourcePositionVariancex=512.0,
                 sourcePositionVariancey=8.0, startParticleSize=28.0, startParticleSizeVariance=8.0,
                 finishParticleSize=22.0, rotationStartVariance=180.0, rotationEnd=540.0, rotationEndVariance=360.0,
                 tangentialAccelVariance=40.0,
                 startColor=(0.7, 0.6, 0.6, 1.0), startColorVariance=(0.3, 0.4, 0.4, 0.0),
                 finishColor=(1.0, 1.0, 1.0, 0.6))),
        ("Hart.plist", "pink hearts rising and fading, until stopped",
         emitter("Particle_Heart.png", "Hart", maxParticles=26, duration=-1.0, particleLifespan=2.0,
                 particleLifespanVariance=0.5, angleVariance=40.0, speed=75.0, speedVariance=25.0, gravityy=20.0,
                 sourcePositionVariancex=30.0, sourcePositionVariancey=10.0, startParticleSize=40.0,
                 startParticleSizeVariance=10.0, finishParticleSize=28.0, rotationStartVariance=20.0,
                 rotationEndVariance=25.0, startColor=(1.0, 0.42, 0.58, 1.0), startColorVariance=(0.0, 0.1, 0.1, 0.0),
                 finishColor=(1.0, 0.6, 0.75, 0.0))),
        ("zzzz.plist", "sleepy letters Z floating up and to the right, until stopped",
         emitter("Particle_Z.png", "zzzz", maxParticles=6, duration=-1.0, particleLifespan=2.6,
                 particleLifespanVariance=0.4, angle=70.0, angleVariance=12.0, speed=42.0, speedVariance=10.0,
                 gravityx=8.0, gravityy=5.0, sourcePositionVariancex=6.0, sourcePositionVariancey=4.0,
                 startParticleSize=30.0, startParticleSizeVariance=6.0, finishParticleSize=52.0,
                 rotationStart=-12.0, rotationStartVariance=8.0, rotationEnd=12.0, rotationEndVariance=8.0,
                 startColor=(0.8, 0.85, 1.0, 1.0), finishColor=(0.8, 0.85, 1.0, 0.0))),
    ]
    for name, what, cfg in files:
        reg.file(name, plist(cfg), "particle file", "%s (texture \"%s\")" % (what, cfg["textureFileName"]))
