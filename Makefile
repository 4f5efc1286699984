# The two entry points of the project: `make play` and `make test`.
BUILD ?= build/release
JOBS ?= $(shell nproc)

.PHONY: setup configure build play test bench screenshots console-demo fuzz web web-serve web-test clean
# Debian's emscripten runs its JavaScript tools with the system node, which finds Debian's node
# modules (acorn and the like) only through this path.
export NODE_PATH ?= /usr/share/nodejs

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/app/webline play

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 240

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# The scripted screenshot rooms (tests/scenes/shot_*), played headless; pictures in build/screenshots/<room>/,
# and the level editor's (tools/editor_screenshots.sh) in build/screenshots/editor/.
SHOTS_DIR ?= $(CURDIR)/build/screenshots
screenshots: build
	@mkdir -p $(SHOTS_DIR)
	cd $(BUILD) && WEBLINE_SCREENSHOT_DIR=$(SHOTS_DIR) ctest --output-on-failure -j $(JOBS) -R 'PlaysAsScripted/shot_'
	@bash tools/editor_screenshots.sh $(CURDIR)/$(BUILD)/app/webline $(SHOTS_DIR)/editor
	@find $(SHOTS_DIR) -name '*.png' | sort

# A local maker's console filled with simulated players (http://127.0.0.1:8080/console).
console-demo: build
	@bash scripts/console-demo.sh

# libFuzzer targets (clang, address and UB sanitizers) on their committed corpora; FUZZ_SECONDS each,
# all targets at once. Findings land in build/fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@bash fuzz/run.sh -t $(FUZZ_SECONDS)

# The browser build into build/web/ (emscripten; the libraries built from Debian's sources once,
# under build/web-deps/). `make web-serve` serves it on http://127.0.0.1:$(WEB_PORT)/.
WEB_PORT ?= 8000
web:
	@bash scripts/setup.sh --web
	@bash scripts/web_deps.sh --jobs $(JOBS)
	@cmake --preset web >/dev/null
	@cmake --build build/web-build -j $(JOBS)
	@bash scripts/web_size.sh

web-serve: web
	@python3 scripts/web_serve.py --port $(WEB_PORT)

# The browser build played by touch in headless chromium (tests/browser/web.test.mjs).
web-test: web
	@node tests/browser/web.test.mjs

clean:
	rm -rf build
