# The two entry points of the project: `make play` and `make test`.
BUILD ?= build/release
JOBS ?= $(shell nproc)

.PHONY: setup configure build play test bench clean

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

clean:
	rm -rf build
